# SPDX-License-Identifier: MIT
"""Terminals of every kind: tmux panes of other sizes, a dumb terminal,
monochrome, and the counters of a long run as the pane shows them."""

import os
import re
import time
import unittest

from tarvine_e2e import (LIGHT_CYAN, LIGHT_GREEN, LIGHT_MAGENTA, LIGHT_RED, RED, WHITE, YELLOW,
                         NO_PARAMETERS_SCREEN, DirectoryTestCase, strip_trailing, unless_linux,
                         wait_until)


class TerminalTest(DirectoryTestCase):
    def test_no_parameters_shows_the_help_screen_and_leaves_the_prompt_below(self):
        run = self.start()
        self.assertEqual(2, run.wait())
        rows = run.rows()
        self.assertEqual(NO_PARAMETERS_SCREEN, strip_trailing(rows[:24]))
        # The shell goes on under the banner, in the default colours.
        self.assertEqual("END", rows[24].rstrip())
        screen = run.screen()
        self.assertCells(screen, 25, 1, "END", None)
        self.assertEqual((4, 25, True), run.cursor())
        self.assertEqual([], run.sanitizer_reports())

        self.assertCells(screen, 1, 34, "Help Screen!", LIGHT_GREEN)
        self.assertCells(screen, 3, 23, "Tarvine ", YELLOW)
        self.assertCells(screen, 3, 40, "FRONT,INSERT,END,NEW", LIGHT_CYAN)
        self.assertCells(screen, 19, 31, "Options used: ", WHITE)
        self.assertCells(screen, 19, 45, "None", LIGHT_RED)
        self.assertCells(screen, 20, 24, "command line parameter(s) missing", LIGHT_RED, blink=True)
        self.assertCells(screen, 21, 18, "┌", LIGHT_MAGENTA)
        self.assertCells(screen, 22, 20, "Tarvine", LIGHT_GREEN)
        self.assertCells(screen, 22, 30, "♥", RED)
        self.assertCells(screen, 22, 47, "♥", RED)
        self.assertCells(screen, 23, 48, "Free software!", LIGHT_CYAN)

    def test_no_color_shows_the_same_screen_without_colour_or_blink(self):
        run = self.start(env={"NO_COLOR": "1"})
        self.assertEqual(2, run.wait())
        self.assertEqual(NO_PARAMETERS_SCREEN, strip_trailing(run.rows()[:24]))
        for row in run.screen()[:24]:
            for cell in row:
                self.assertIsNone(cell.foreground)
                self.assertFalse(cell.blink)
        self.assertTrue(run.cursor()[2])

    def test_a_larger_terminal_shows_the_screen_at_the_top_left(self):
        plain = self.new_directory()
        for directory in (plain, self.directory):
            self.make_files("A.TXT", "B.TXT", directory=directory)
        expected = self.run_plain("*.TXT", "X", "END", directory=plain).stdout
        run = self.start("*.TXT", "X", "END", width=120, height=40)
        self.assertEqual(0, run.wait())
        rows = run.rows()
        self.assertEqual(["AX.TXT", "BX.TXT"], self.listing())
        self.assertEqual(expected.split("\n")[:-1] + ["END"], strip_trailing(rows))
        self.assertUsableAfterTheEnd(run)

    def test_nothing_is_drawn_past_column_80(self):
        run = self.start(width=100, height=40)
        self.assertEqual(2, run.wait())
        rows = run.rows()
        # With the rows for it, the reason stands below the screen.
        self.assertEqual(NO_PARAMETERS_SCREEN + ["tarvine: a mask, a text and a mode are needed",
                                                 "END"], strip_trailing(rows))
        self.assertTrue(all(row[80:].strip() == "" for row in rows))
        self.assertUsableAfterTheEnd(run)

    def assertPlainTranscript(self, width, height, term="xterm-256color"):
        run = self.start(env={"TERM": term}, width=width, height=height)
        self.assertEqual(2, run.wait())
        # A transcript is no live screen: standard error says why.
        self.assertEqual((NO_PARAMETERS_SCREEN +
                          ["tarvine: a mask, a text and a mode are needed", "END"])[-height:],
                         strip_trailing(run.rows()))
        for row in run.screen()[:height]:
            self.assertTrue(all(cell.foreground is None and not cell.blink for cell in row))
        self.assertUsableAfterTheEnd(run)

    def test_terminals_too_small_get_the_plain_transcript(self):
        for width, height in ((79, 25), (80, 23)):
            with self.subTest(width=width, height=height):
                self.assertPlainTranscript(width, height)

    @unless_linux("a console is the same whatever TERM says")
    def test_a_dumb_terminal_gets_the_plain_transcript(self):
        self.assertPlainTranscript(80, 25, term="dumb")

    @staticmethod
    def counters(rows):
        """The reading and the renaming counter as the pane shows them."""
        found = []
        for text in (rows[1], rows[3]):
            match = re.search(r"Files: (\d+)$", text.rstrip())
            found.append(int(match.group(1)) if match else None)
        return tuple(found)

    @unless_linux("the preloaded shim that holds a rename reaches no Windows program")
    def test_the_counters_advance_while_3000_files_are_renamed(self):
        self.make_files(*(f"F{i}.DAT" for i in range(3000)))
        hold = self.hold_renames(1500, 1501)
        run = self.start("*.DAT", "A", "END", env=hold.environment())
        states = []

        def look():
            states.append(self.counters(run.rows()))
            return states[-1]

        hold.wait_held(1500)
        # A lower bound, not a race: held this long, the program draws at its
        # next change of the screen, while the 1500th rename is made; the
        # pane then keeps that frame while the 1501st is held.
        time.sleep(0.05)
        hold.release()
        hold.expect("going on")
        hold.wait_held(1501)
        wait_until(lambda: (look()[1] or 0) > 0, "a renaming count on the pane")
        self.assertLessEqual(states[-1][1], 1500)
        hold.release()
        while not run.done():
            look()
        self.assertEqual(0, run.wait())
        look()
        readings = [reading for reading, _ in states if reading is not None]
        renamings = [renaming for _, renaming in states if renaming is not None]
        self.assertEqual(sorted(readings), readings)
        self.assertEqual(sorted(renamings), renamings)
        self.assertEqual((3000, 3000), (readings[-1], renamings[-1]))
        self.assertEqual(3000, sum(name.endswith("A.DAT") for name in os.listdir(self.directory)))


if __name__ == "__main__":
    unittest.main()
