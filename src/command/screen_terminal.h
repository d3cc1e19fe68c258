// SPDX-License-Identifier: MIT
// Whether a line on standard error would land on the screen just drawn.
#ifndef TARVINE_COMMAND_SCREEN_TERMINAL_H_
#define TARVINE_COMMAND_SCREEN_TERMINAL_H_

#include "platform/screen_output.h"

namespace tarvine {

// True when the final screen was drawn live (not written as text) and
// standard error is a terminal, the very one standard output is: the screen
// there already shows why the run ended, and a line below a screen of 25
// rows on a terminal of 25 would scroll its first row away. A redirected
// standard error, another terminal, or a screen written as text gets the
// line.
bool ErrorsLandOnTheScreen(const OutputStatus& output);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_SCREEN_TERMINAL_H_
