# SPDX-License-Identifier: MIT
"""Every screen of the program in a real terminal (tmux), at 80x25 and at
80x24: its text cell by cell against the plain transcript of the same run,
the colours of chosen cells, blinking exactly where it belongs, and a usable
terminal with the shell's output right below."""

import unittest

from tarvine_e2e import (CAN_BLINK, LIGHT_CYAN, LIGHT_GREEN, LIGHT_MAGENTA, LIGHT_RED, WHITE,
                         YELLOW, DirectoryTestCase)

MISSING = "command line parameter(s) missing"


class Screen:
    """One screen: the files it starts from, the command words, the exit
    status, the texts that must blink, chosen texts with their colour, the
    lines standard error adds below it, and the line that says why a run
    ended, which it adds only where it fits below the screen with the
    shell's prompt. A text is found on its row of the plain transcript,
    whose every cell the terminal must show as well."""

    def __init__(self, name, files, args, status, blinking, coloured, below=(), reason=None):
        self.name, self.files, self.args, self.status = name, files, args, status
        self.blinking, self.coloured, self.below = blinking, coloured, list(below)
        self.reason = reason


SCREENS = [
    Screen("help without parameters", [], [], 2,
           [(20, MISSING)],
           [(1, "Help Screen!", LIGHT_GREEN), (19, "None", LIGHT_RED)],
           reason="tarvine: a mask, a text and a mode are needed"),
    Screen("help for an unknown mode", ["A.TXT"], ["*.txt", "x", "sideways"], 2,
           [(20, MISSING)],
           [(19, "Options used: ", WHITE), (19, "Tarvine ", YELLOW),
            (19, "*.TXT ", LIGHT_MAGENTA), (19, "X ", LIGHT_CYAN), (19, "SIDEWAYS", LIGHT_GREEN)],
           reason="tarvine: SIDEWAYS is not a mode: FRONT, INSERT, END or NEW"),
    Screen("help for an insert position out of range", ["A.TXT"], ["*.TXT", "X", "INSERT", "9"],
           2, [(19, " Valid # required: 9")],
           [(19, "INSERT", LIGHT_GREEN), (19, "Valid # required: 9", LIGHT_MAGENTA)],
           reason="tarvine: 9 is no insert position: 1 to 8"),
    Screen("help for a negative start number", ["A.TXT"], ["*.TXT", "X", "NEW", "-1"], 2,
           [(19, " Valid # required: -1")], [],
           reason="tarvine: -1 is no start number: 0 or more"),
    Screen("help for a mask with a path", ["A.TXT"], ["../*.TXT", "X", "END"], 2,
           [(19, "Use No Path: ")],
           [(19, "Use No Path:", LIGHT_MAGENTA), (19, "END", LIGHT_GREEN)],
           reason="tarvine: ../*.TXT has a path: only the current directory is renamed"),
    Screen("help for a mask that matches nothing", ["A.TXT"], ["*.DOC", "X", "END"], 3,
           [(19, "Not Found: *.DOC ")], [],
           reason="tarvine: no entry matches *.DOC"),
    Screen("help for too many matches", [f"F{i}.DAT" for i in range(3001)],
           ["*.DAT", "X", "FRONT"], 3,
           [(19, "Too Many: *.DAT ")], [(19, "Too Many:", LIGHT_MAGENTA)],
           reason=("tarvine: more than 3000 entries match *.DAT; nothing was renamed (at most 3000 in "
                   "one run)")),
    Screen("the finished progress screen", ["B.TXT", "A.TXT", "C.DOC"], ["*.txt", "x-", "front"],
           0, [],
           [(2, "Reading Files: ", WHITE), (2, "2", YELLOW), (4, "Renaming Files: ", WHITE),
            (4, "2", YELLOW), (7, "Tarvine", LIGHT_GREEN)]),
    Screen("the progress screen with refused renames", ["A.TXT", "A1.TXT", "B.TXT", "B1.TXT"],
           ["*.TXT", "1", "END"], 1, [],
           [(5, "Not Renamed: ", LIGHT_RED), (5, "2", YELLOW)],
           ["tarvine: not renamed: A.TXT -> A1.TXT: taken by A1.TXT",
            "tarvine: not renamed: B.TXT -> B1.TXT: taken by B1.TXT"]),
    Screen("name too long", ["LETTERS.TXT"], ["*.TXT", "AN-", "FRONT"], 4,
           [(2, "Program Terminated")],
           [(2, "Program Terminated", LIGHT_RED),
            (4, "New File Name Length Exceeded 8 Characters!", LIGHT_CYAN),
            (6, "Name Being Verified was: ", YELLOW), (6, "AN-LETTERS.TXT", LIGHT_GREEN),
            (7, "1234567890", WHITE)],
           reason=("tarvine: LETTERS.TXT would become AN-LETTERS.TXT, a base name of 10 characters "
                   "(at most 8); nothing was renamed")),
]


def cells_of(transcript, spans):
    """The (row, column) of each glyph of each text, found on its row."""
    cells = set()
    for row, text in spans:
        column = transcript[row - 1].find(text) + 1
        assert column > 0, f"{text!r} is not on row {row}"
        cells |= {(row, column + offset) for offset, char in enumerate(text) if char != " "}
    return cells


class ScreensTest(DirectoryTestCase):
    def check(self, screen, height):
        plain, terminal = self.new_directory(), self.new_directory()
        for directory in (plain, terminal):
            self.make_files(*screen.files, directory=directory)
        result = self.run_plain(*screen.args, directory=plain)
        self.assertEqual(screen.status, result.returncode)
        transcript = result.stdout.split("\n")[:-1]

        run = self.start(*screen.args, directory=terminal, height=height)
        self.assertEqual(screen.status, run.wait())
        self.assertEqual(self.listing(plain), self.listing(terminal))
        # No screen draws on row 25, so at 24 rows only the shell's line
        # below the banner scrolls the first row away; lines below the
        # screen scroll it further. Every screen leaves its cursor on its
        # last row.
        below = list(screen.below)
        if screen.reason is not None:
            wrapped = [screen.reason[i:i + 80] for i in range(0, len(screen.reason), 80)]
            if len(transcript) + len(wrapped) + 1 <= height:
                below += wrapped
        shown = (transcript + below + ["END"])[-height:]
        rows = [row.rstrip(" ") for row in run.rows()]
        self.assertEqual(shown, rows[:len(shown)])
        self.assertUsableAfterTheEnd(run)

        scrolled = len(transcript) + len(below) + 1 - len(shown)
        cells = run.screen()
        blinking = {(r + 1 + scrolled, c + 1) for r, row in enumerate(cells[:height])
                    for c, cell in enumerate(row) if cell.blink and cell.char != " "}
        expected_blinking = cells_of(transcript, screen.blinking) if CAN_BLINK else set()
        self.assertEqual(expected_blinking, blinking)
        for row, text, foreground in screen.coloured:
            if row <= scrolled:
                continue
            (_, column), *_ = sorted(cells_of(transcript, [(row, text)]))
            self.assertCells(cells, row - scrolled, column, text.strip(), foreground,
                             blink=(row, column) in expected_blinking)

    def test_each_screen_at_80_by_25(self):
        for screen in SCREENS:
            with self.subTest(screen.name):
                self.check(screen, 25)

    def test_each_screen_at_80_by_24(self):
        for screen in SCREENS:
            with self.subTest(screen.name):
                self.check(screen, 24)


if __name__ == "__main__":
    unittest.main()
