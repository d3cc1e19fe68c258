// SPDX-License-Identifier: MIT
// What the command writes to standard output besides the screen (the dry
// run's list, --verbose's, undo's, the version), checked: output that could
// not be written is no success.
#ifndef TARVINE_COMMAND_STANDARD_OUTPUT_H_
#define TARVINE_COMMAND_STANDARD_OUTPUT_H_

#include <string_view>

namespace tarvine {

// How writing to standard output went.
struct Written {
  int error = 0;   // the errno of a write that failed, or 0
  int signal = 0;  // a stop signal that interrupted it: the process must die of it
};

// Writes `text` to standard output. A reader that has gone away changes
// nothing; a stop signal ends the write at once, however long the reader
// keeps it waiting.
Written WriteOut(std::string_view text);

// `exit_code` once writing `what` ("the screen", "the list") failed with
// `error` (0: it did not), saying so on standard error. A run that renamed
// something then ends with 5 in place of 0 or 1; nothing was renamed on a
// higher code, which stays.
int ExitCodeAfterOutput(int exit_code, int error, const char* what);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_STANDARD_OUTPUT_H_
