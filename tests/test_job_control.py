# SPDX-License-Identifier: MIT
"""A live screen under job control, a resize and held output, in tmux: the
run of 3000 files is held at its 1500th rename by the preloaded shim, then
suspended, resized, or its output held by Ctrl-S and the process sent a
stop signal there. Each leaves the terminal usable and every file under
exactly one of its names."""

import os
import signal
import time
import unittest

from tarvine_e2e import (BANNER, WHITE, YELLOW, FrontRunTestCase, process_state, strip_trailing,
                         wait_until)

HELD = 1500


class JobControlTest(FrontRunTestCase):
    def expected_final_screen(self):
        """The plain transcript of the same run, on a copy of the files."""
        copy = self.new_directory()
        self.make_files(*self.names(), directory=copy)
        return self.run_plain(*self.WORDS, directory=copy).stdout.split("\n")[:-1]

    def start_held(self, through_signals=False, **terminal):
        """Starts the run and returns once it is held at rename HELD."""
        self.prepare()
        hold = self.hold_renames(HELD, through_signals=through_signals)
        run = self.start(*self.WORDS, env=hold.environment(), **terminal)
        hold.wait_held(HELD)
        return run, hold

    def wait_for_state(self, pid, states):
        wait_until(lambda: process_state(pid) in states, f"state {states} of the program")

    def assertFinalScreen(self, run, expected):
        rows = run.rows()
        self.assertEqual(expected + ["END"], strip_trailing(rows))
        self.assertUsableAfterTheEnd(run)
        self.assertEqual([], run.sanitizer_reports())

    def test_ctrl_z_gives_the_terminal_back_and_fg_draws_the_whole_screen_again(self):
        expected = self.expected_final_screen()
        run, hold = self.start_held(through_signals=True, job_control=True)
        run.send_keys("C-z")
        hold.expect("signal")
        # The terminal echoes the key where its cursor stands, on the screen.
        wait_until(lambda: any("^Z" in row for row in run.rows()), "the echo of Ctrl-Z")
        hold.release()
        self.wait_for_state(run.pid(), ("T",))

        # Stopped: the progress screen stands, counting every rename made and
        # without the echo, the cursor is shown below it (the restore is the
        # last the program wrote, so once tmux shows it, it shows all), and
        # what is typed there shows in the default colours.
        wait_until(lambda: run.cursor() == (1, 10, True), "the cursor shown below the screen")
        stopped = expected[:9]
        stopped[3] = stopped[3].replace("Files: 3000", f"Files: {HELD}")
        self.assertEqual(stopped, strip_trailing(run.rows()[:9]))
        self.assertEqual(HELD, self.renamed_count())
        run.send_keys("abc")
        wait_until(lambda: run.rows()[9].startswith("abc"), "the typed text")
        self.assertCells(run.screen(), 10, 1, "abc", None)
        self.assertEqual(HELD, self.renamed_count())

        run.send_keys("Enter")  # the shell's `fg`
        self.assertEqual(0, run.wait())
        self.assertEqual(self.FILES, self.renamed_count())
        self.assertFinalScreen(run, expected)
        screen = run.screen()
        self.assertCells(screen, 4, 30, "Renaming Files: ", WHITE)
        self.assertCells(screen, 4, 46, "3000", YELLOW)

    def resize_while_held(self, width, height):
        """Resizes the terminal while the run is held, and lets the run go
        on once the program has been told."""
        run, hold = self.start_held(through_signals=True)
        # The terminal forgets what it showed (as one that reflows its lines
        # on a resize may garble it); only a whole redraw brings it back.
        run.send_keys("-R")
        run.tmux("resize-window", "-t", "run", "-x", str(width), "-y", str(height))
        hold.expect("signal")
        hold.release()
        return run

    def test_a_resized_terminal_gets_the_whole_screen_drawn_again(self):
        expected = self.expected_final_screen()
        run = self.resize_while_held(100, 30)
        self.assertEqual(0, run.wait())
        self.assertFinalScreen(run, expected)
        self.assertCells(run.screen(), 4, 46, "3000", YELLOW)

    def test_a_run_that_ends_in_a_terminal_too_small_writes_the_plain_transcript(self):
        expected = self.expected_final_screen()
        # Lower than the screen, the transcript scrolls, and the prompt
        # follows its last line, not the screen's last row.
        for width, height in ((70, 20), (80, 5)):
            with self.subTest(width=width, height=height):
                run = self.resize_while_held(width, height)
                self.assertEqual(0, run.wait())
                self.assertEqual((expected + ["END"])[-height:], strip_trailing(run.rows()))
                self.assertUsableAfterTheEnd(run)
                self.assertEqual([], run.sanitizer_reports())
                for row in run.screen()[:height]:
                    self.assertTrue(all(cell.foreground is None and not cell.blink
                                        for cell in row))

    def test_one_fg_finishes_a_job_started_in_the_background_under_tostop(self):
        expected = self.expected_final_screen()
        self.prepare()
        run = self.start(*self.WORDS, shell_setup="stty tostop", background=True)
        # Its first output stops it, before any rename.
        self.wait_for_state(run.pid(), ("T",))
        self.assertEqual(0, self.renamed_count())
        run.send_keys("Enter")  # the shell's one `fg`
        self.assertEqual(0, run.wait())
        self.assertEqual(self.FILES, self.renamed_count())
        self.assertFinalScreen(run, expected)

    def test_a_stop_signal_ends_a_run_whose_output_is_held_and_its_last_screen_arrives(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number):
                run, hold = self.start_held()
                pid = run.pid()
                run.hold_output()
                # A lower bound, not a race: held this long, the program
                # draws at its next change of the screen, once the held
                # rename is made, and blocks there.
                time.sleep(0.05)
                hold.release()
                hold.expect("going on")
                self.wait_for_state(pid, ("S",))
                sent = time.monotonic()
                os.kill(pid, number)
                self.wait_for_state(pid, ("Z", None))
                self.assertLess(time.monotonic() - sent, 1.0)
                run.send_keys("C-q")
                self.assertEqual(128 + number, run.wait())
                self.assertEqual(HELD, self.renamed_count())
                # The last screen counts every rename made, with the shell's
                # next line right below it, or below the line on which the
                # shell reports the signal.
                rows = run.rows()
                self.assertIn(f"Renaming Files: {HELD}", rows[3])
                self.assertEqual(BANNER, rows[5:9])
                self.assertIn((run.cursor()[1], rows[9][:3] == "END"), ((10, True), (11, False)))
                self.assertUsableAfterTheEnd(run)
                run.close()


if __name__ == "__main__":
    unittest.main()
