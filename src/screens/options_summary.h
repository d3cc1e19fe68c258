// SPDX-License-Identifier: MIT
// The common end of every help and error screen: the command line as the
// program understood it, with the field that caused the stop blinking; a
// warning when the mode is missing; the banner; the console restored.
#ifndef TARVINE_SCREENS_OPTIONS_SUMMARY_H_
#define TARVINE_SCREENS_OPTIONS_SUMMARY_H_

#include "core/halt.h"
#include "core/program.h"

namespace tarvine {

// Writes the summary on `options_row` and the banner from `banner_row`,
// which moves down one row for the warning line and one for `extra_gap`,
// then ends the run with `code`. Never returns.
[[noreturn]] void ShowOptionsAndExit(Program& p, int options_row, int banner_row, bool extra_gap,
                                     ExitCode code);

}  // namespace tarvine

#endif  // TARVINE_SCREENS_OPTIONS_SUMMARY_H_
