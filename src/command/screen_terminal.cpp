// SPDX-License-Identifier: MIT
#include "command/screen_terminal.h"

#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>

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
  if (!output.shown_live || isatty(STDERR_FILENO) != 1) return false;
  // Two terminals are the same one when they are the same device.
  struct stat out {};
  struct stat error {};
  if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &error) != 0 ||
      !S_ISCHR(out.st_mode) || !S_ISCHR(error.st_mode) || out.st_rdev != error.st_rdev) {
    return false;
  }
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return true;
  // The prompt after the lines needs a row of its own.
  return output.screen_end_row + RowsTaken(lines, size.ws_col) + 1 > size.ws_row;
}

}  // namespace tarvine
