// SPDX-License-Identifier: MIT
// The help page: the program's answer to every bad command line and to a
// mask that leaves nothing to rename.
#ifndef TARVINE_SCREENS_HELP_SCREEN_H_
#define TARVINE_SCREENS_HELP_SCREEN_H_

#include "program/program.h"
#include "screens/options_summary.h"

namespace tarvine {

// Replaces the screen with the help page and ends the run through the
// options summary, with `fault` blinking: exit code 3 when the scan found
// nothing to rename (or too much), 2 for a bad command line. Never returns.
[[noreturn]] void ShowHelp(Program& p, FaultyField fault);

}  // namespace tarvine

#endif  // TARVINE_SCREENS_HELP_SCREEN_H_
