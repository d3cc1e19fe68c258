// SPDX-License-Identifier: MIT
#include "command/screen_terminal.h"

#include <optional>

namespace tarvine {
namespace {

// The terminal rows `lines` take at `columns` a row, each character of
// UTF-8 one column wide.
int RowsTaken(std::string_view lines, int columns) {
  int rows = 0;
  int column = 0;
  for (const char c : lines) {
    if (c == '\n') {
      rows += 1 + (column - 1) / columns;
      column = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++column;
    }
  }
  return rows;
}

}  // namespace

bool ErrorsLandOnTheScreen(const OutputStatus& output, std::string_view lines) {
  if (!output.shown_live) return false;
  const std::optional<TerminalSize> size = ScreenTerminalOfErrors();
  if (!size) return false;
  if (size->columns == 0) return true;
  // The prompt after the lines needs a row of its own.
  return output.screen_end_row + RowsTaken(lines, size->columns) + 1 > size->rows;
}

}  // namespace tarvine
