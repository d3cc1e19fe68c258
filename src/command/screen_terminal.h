// SPDX-License-Identifier: MIT
// Whether lines on standard error would scroll the screen just drawn.
#ifndef TARVINE_COMMAND_SCREEN_TERMINAL_H_
#define TARVINE_COMMAND_SCREEN_TERMINAL_H_

#include <optional>
#include <string_view>

#include "terminal/output_status.h"

namespace tarvine {

// True when the final screen was drawn live (not written as text), standard
// error is a terminal, the very one standard output is, and `lines` with
// the shell's prompt after them do not fit below the screen: they would
// scroll its first row away, and the screen already shows why the run
// ended. A redirected standard error, another terminal, a terminal with
// the rows, or a screen written as text gets the lines.
bool ErrorsLandOnTheScreen(const OutputStatus& output, std::string_view lines);

struct TerminalSize {
  int columns = 0;  // 0: the size cannot be told
  int rows = 0;
};

// The size of the terminal (on Windows, the console's window) standard
// error shows on, where that is the very one standard output shows on;
// nothing where standard error goes elsewhere.
std::optional<TerminalSize> ScreenTerminalOfErrors();

}  // namespace tarvine

#endif  // TARVINE_COMMAND_SCREEN_TERMINAL_H_
