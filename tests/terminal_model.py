"""A terminal just large enough for what the program sends: absolute cursor
moves, clearing, SGR and cursor visibility (ignored), and UTF-8 glyphs."""

import re

_SEQUENCE = re.compile(r"\x1b\[([0-9;?]*)([A-Za-z])|\r|\n|[^\x1b\r\n]")


class TerminalModel:
    def __init__(self, columns=80, rows=25):
        self.columns, self.rows = columns, rows
        self.cells = [[" "] * columns for _ in range(rows)]
        self.row, self.column = 0, 0
        self.pending = ""

    def feed(self, text):
        """Takes in text; a sequence cut short waits for the next feed."""
        text = self.pending + text
        position = 0
        for match in _SEQUENCE.finditer(text):
            if match.start() != position:
                break
            position = match.end()
            self._apply(match)
        self.pending = text[position:]

    def row_text(self, row):
        return "".join(self.cells[row - 1]).rstrip()

    def _apply(self, match):
        token = match.group(0)
        if match.group(2) == "H":
            numbers = [int(n) if n else 1 for n in (match.group(1) or "1;1").split(";")]
            self.row, self.column = numbers[0] - 1, numbers[1] - 1
        elif match.group(2) == "J":
            self.cells = [[" "] * self.columns for _ in range(self.rows)]
        elif match.group(2):
            pass  # colours and cursor visibility do not move anything
        elif token == "\r":
            self.column = 0
        elif token == "\n":
            self.row = min(self.row + 1, self.rows - 1)
        elif self.column < self.columns:
            self.cells[self.row][self.column] = token
            self.column += 1
