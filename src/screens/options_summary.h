// SPDX-License-Identifier: MIT
// The common end of every help and error screen: the command line as the
// program understood it, with the field that caused the stop blinking; a
// warning when the mode is missing; the banner; the console restored.
#ifndef TARVINE_SCREENS_OPTIONS_SUMMARY_H_
#define TARVINE_SCREENS_OPTIONS_SUMMARY_H_

#include "program/halt.h"
#include "program/program.h"

namespace tarvine {

// Writes the summary on `options_row`, with `fault` blinking, and the
// banner from `banner_row`, which moves down one row for the warning line
// and one for `extra_gap`, then ends the run with `code` and `fault`. Never
// returns.
[[noreturn]] void ShowOptionsAndExit(Program& p, FaultyField fault, int options_row, int banner_row,
                                     bool extra_gap, ExitCode code);

}  // namespace tarvine

#endif  // TARVINE_SCREENS_OPTIONS_SUMMARY_H_
