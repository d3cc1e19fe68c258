# SPDX-License-Identifier: MIT
"""A live screen under job control, a resize and held output, in tmux: the
run of 3000 files is held mid-way by Ctrl-S (the terminal stops taking its
output, so the program blocks at its next write), then suspended, resized
or sent a stop signal there. Each leaves the terminal usable and every file
under exactly one of its names."""

import os
import signal
import time
import unittest

from tarvine_e2e import WHITE, YELLOW, FrontRunTestCase, strip_trailing

ATTEMPTS = 5


def process_state(pid):
    """The kernel's state letter for `pid` (T stopped, Z ended), or None once
    it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0]
    except FileNotFoundError:
        return None


class JobControlTest(FrontRunTestCase):
    def expected_final_screen(self):
        """The plain transcript of the same run, on a copy of the files."""
        copy = self.new_directory()
        self.make_files(*self.names(), directory=copy)
        return self.run_plain(*self.WORDS, directory=copy).stdout.split("\n")[:-1]

    def start_held_mid_run(self, **terminal):
        """Starts the run and holds its output once the terminal shows the
        progress screen, between the first rename and the last; retries a
        run that was too quick."""
        for _ in range(ATTEMPTS):
            self.prepare()
            run = self.start(*self.WORDS, **terminal)
            pid = run.pid()
            while "Renaming Files:" not in run.rows()[3]:
                self.assertIsNotNone(process_state(pid), "the program ended unseen")
            run.send_keys("C-s")
            time.sleep(0.3)  # time to reach its next write and block there
            if process_state(pid) == "S" and 0 < self.renamed_count() < self.FILES:
                return run, pid
            run.send_keys("C-q")
            run.wait()
        self.fail(f"no run was held mid-way in {ATTEMPTS} attempts")

    def wait_for_state(self, pid, states, timeout):
        deadline = time.monotonic() + timeout
        while process_state(pid) not in states:
            self.assertLess(time.monotonic(), deadline, f"state {process_state(pid)}")
            time.sleep(0.005)

    def assertFinalScreen(self, run, expected):
        rows = run.rows()
        self.assertEqual(expected + ["END"], strip_trailing(rows))
        self.assertUsableAfterTheEnd(run)
        self.assertEqual([], run.sanitizer_reports())

    def test_ctrl_z_gives_the_terminal_back_and_fg_draws_the_whole_screen_again(self):
        expected = self.expected_final_screen()
        run, pid = self.start_held_mid_run(job_control=True)
        run.send_keys("C-z")
        time.sleep(0.1)
        run.send_keys("C-q")
        self.wait_for_state(pid, ("T",), 10)
        renamed_while_stopped = self.renamed_count()

        # Stopped: the progress screen stands, the cursor is shown below it,
        # and what is typed there shows in the default colours.
        self.assertEqual((1, 10, True), run.cursor())
        rows = run.rows()
        self.assertIn(" Reading Files: 3000", rows[1])
        self.assertIn("Renaming Files: ", rows[3])
        self.assertEqual(expected[5:9], strip_trailing(rows[5:9]))
        run.send_keys("abc")
        time.sleep(0.1)
        self.assertCells(run.screen(), 10, 1, "abc", None)
        self.assertEqual(renamed_while_stopped, self.renamed_count())

        run.send_keys("Enter")  # the shell's `fg`
        self.assertEqual(0, run.wait())
        self.assertEqual(self.FILES, self.renamed_count())
        self.assertFinalScreen(run, expected)
        screen = run.screen()
        self.assertCells(screen, 4, 30, "Renaming Files: ", WHITE)
        self.assertCells(screen, 4, 46, "3000", YELLOW)

    def test_a_resized_terminal_gets_the_whole_screen_drawn_again(self):
        expected = self.expected_final_screen()
        run, _ = self.start_held_mid_run()
        # The terminal forgets what it showed (as one that reflows its lines
        # on a resize may garble it); only a whole redraw brings it back.
        run.send_keys("-R")
        run.tmux("resize-window", "-t", "run", "-x", "100", "-y", "30")
        time.sleep(0.1)
        run.send_keys("C-q")
        self.assertEqual(0, run.wait())
        self.assertFinalScreen(run, expected)
        self.assertCells(run.screen(), 4, 46, "3000", YELLOW)

    def test_a_run_that_ends_in_a_terminal_too_small_writes_the_plain_transcript(self):
        expected = self.expected_final_screen()
        run, _ = self.start_held_mid_run()
        run.tmux("resize-window", "-t", "run", "-x", "70", "-y", "20")
        time.sleep(0.1)
        run.send_keys("C-q")
        self.assertEqual(0, run.wait())
        self.assertFinalScreen(run, expected)
        for row in run.screen()[:20]:
            self.assertTrue(all(cell.foreground is None and not cell.blink for cell in row))

    def test_a_stop_signal_ends_a_run_whose_output_is_held_within_a_second(self):
        for number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=number):
                run, pid = self.start_held_mid_run()
                sent = time.monotonic()
                os.kill(pid, number)
                self.wait_for_state(pid, ("Z", None), 5)
                self.assertLess(time.monotonic() - sent, 1.0)
                run.send_keys("C-q")
                self.assertEqual(128 + number, run.wait())
                self.assertLess(0, self.renamed_count())
                run.close()


if __name__ == "__main__":
    unittest.main()
