"""The program in a real terminal: tmux at 80x25, with the screen, its
colours, the cursor and the exit status read back."""

import unittest

from tarvine_e2e import (BANNER, NO_PARAMETERS_SCREEN, DirectoryTestCase, TerminalRun,
                         strip_trailing)

# ANSI colour indexes as the terminal reports them.
RED, LIGHT_GREEN, YELLOW, LIGHT_CYAN, LIGHT_RED, LIGHT_MAGENTA, WHITE = 1, 10, 11, 14, 9, 13, 15


class TerminalTest(DirectoryTestCase):
    def start(self, *args, env=None):
        run = TerminalRun(self.directory, args, env)
        self.addCleanup(run.close)
        return run

    def assertCells(self, screen, row, column, text, foreground, blink=False):
        cells = screen[row - 1][column - 1:column - 1 + len(text)]
        self.assertEqual(text, "".join(c.char for c in cells), f"row {row} column {column}")
        for offset, cell in enumerate(cells):
            if cell.char == " ":
                continue  # a blank looks alike in every colour, so none is sent
            where = f"row {row} column {column + offset}"
            self.assertEqual(foreground, cell.foreground, where)
            self.assertEqual(blink, cell.blink, where)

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

    def test_a_run_draws_the_progress_screen_and_renames(self):
        self.make_files("B.TXT", "A.TXT", "C.DOC")
        run = self.start("*.txt", "x-", "front")
        self.assertEqual(0, run.wait())
        self.assertEqual(["C.DOC", "X-A.TXT", "X-B.TXT"], self.listing())
        rows = strip_trailing(run.rows())
        self.assertEqual(["", " " * 29 + " Reading Files: 2", "", " " * 29 + "Renaming Files: 2",
                          ""] + BANNER + ["END"], rows)
        screen = run.screen()
        self.assertCells(screen, 2, 30, " Reading Files: ", WHITE)
        self.assertCells(screen, 2, 46, "2", YELLOW)
        self.assertEqual((4, 10, True), run.cursor())

    def test_a_refused_rename_is_reported_on_row_5(self):
        self.make_files("A.TXT", "A1.TXT")
        run = self.start("*.TXT", "1", "END")
        self.assertEqual(1, run.wait())
        self.assertEqual(["A.TXT", "A11.TXT"], self.listing())
        screen = run.screen()
        self.assertCells(screen, 5, 30, "   Not Renamed: ", LIGHT_RED)
        self.assertCells(screen, 5, 46, "1", YELLOW)

    def test_the_name_too_long_screen_renames_nothing(self):
        self.make_files("LETTERS.TXT")
        run = self.start("*.TXT", "AN-", "FRONT")
        self.assertEqual(4, run.wait())
        self.assertEqual(["LETTERS.TXT"], self.listing())
        screen = run.screen()
        self.assertCells(screen, 2, 31, "Program Terminated", LIGHT_RED, blink=True)
        self.assertCells(screen, 6, 46, "AN-LETTERS.TXT", LIGHT_GREEN)
        self.assertEqual((4, 20, True), run.cursor())

    def test_a_dumb_terminal_gets_the_plain_text_at_the_end(self):
        run = self.start(env={"TERM": "dumb"})
        self.assertEqual(2, run.wait())
        self.assertEqual(NO_PARAMETERS_SCREEN, strip_trailing(run.rows()[:24]))
        for row in run.screen()[:24]:
            self.assertTrue(all(cell.foreground is None for cell in row))


if __name__ == "__main__":
    unittest.main()
