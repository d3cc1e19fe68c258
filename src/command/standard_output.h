// SPDX-License-Identifier: MIT
// What the command writes besides the screen, checked: to standard output
// the dry run's list, --verbose's, undo's and the version, where output
// that could not be written is no success; to standard error every line
// that says why the run ended, what it refused and what became of its undo
// record. A stop signal ends either at once, however long the reader keeps
// it waiting.
#ifndef TARVINE_COMMAND_STANDARD_OUTPUT_H_
#define TARVINE_COMMAND_STANDARD_OUTPUT_H_

#include <string_view>

#include "program/halt.h"

namespace tarvine {

// How writing a text went.
struct Written {
  int error = 0;  // the system's number for a write that failed, or 0
  // A stop signal noted by the time writing ended: the process must die of
  // it, even where the text was written whole.
  int signal = 0;
  bool cut = false;  // the signal came before all of the text was written
};

// Write `text` to standard output and to standard error. A reader that has
// gone away changes nothing. A stop signal ends the writing at the write
// it comes in or after: the rest is left unwritten where a full pipe or a
// held terminal blocked it, and a signal that came just as the last write
// completed is told all the same.
Written WriteOut(std::string_view text);
Written WriteErr(std::string_view text);

// How the run ends once writing `what` ("the screen", "the list") failed
// with `error` (0: it did not), saying so on standard error: a run that
// renamed something ends with 5 in place of 0 or 1; nothing was renamed on
// a higher code, which stays. A stop signal that the line meets ends it.
RunResult EndAfterOutput(int exit_code, int error, const char* what);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_STANDARD_OUTPUT_H_
