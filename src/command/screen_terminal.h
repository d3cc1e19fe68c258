// SPDX-License-Identifier: MIT
// Whether lines on standard error would scroll the screen just drawn.
#ifndef TARVINE_COMMAND_SCREEN_TERMINAL_H_
#define TARVINE_COMMAND_SCREEN_TERMINAL_H_

#include <string_view>

#include "terminal/screen_output.h"

namespace tarvine {

// True when the final screen was drawn live (not written as text), standard
// error is a terminal, the very one standard output is, and `lines` with
// the shell's prompt after them do not fit below the screen: they would
// scroll its first row away, and the screen already shows why the run
// ended. A redirected standard error, another terminal, a terminal with
// the rows, or a screen written as text gets the lines.
bool ErrorsLandOnTheScreen(const OutputStatus& output, std::string_view lines);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_SCREEN_TERMINAL_H_
