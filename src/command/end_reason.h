// SPDX-License-Identifier: MIT
// Why a run renamed nothing, in one line for standard error: what its
// screen shows, for a reader that sees only the exit status, such as a
// script, or a user whose screen went into a pipe. Words are named as the
// program read them, as the screen shows them: the mask, the text and the
// mode upper-cased and cut to their fields, a number as it was given; each
// as its glyphs, so no control byte reaches the terminal.
#ifndef TARVINE_COMMAND_END_REASON_H_
#define TARVINE_COMMAND_END_REASON_H_

#include <functional>
#include <string>
#include <string_view>

#include "program/halt.h"
#include "program/program.h"

namespace tarvine {

// What the current directory tells of how a run ended.
struct EndFacts {
  // How many entries the directory passed over because their names are no
  // 8.3 names, which a mask that matches nothing names.
  int unlisted_names = 0;
  // Whether `name` is an entry's, any entry's: a rejected command line
  // whose mask and a later word are was most likely made by a shell that
  // expanded an unquoted mask.
  std::function<bool(std::string_view name)> names_an_entry;
};

// "tarvine: " and the reason, with its line feed, for a run that ended in
// `result` on the help screen (exit codes 2 and 3) or on the name-too-long
// screen (4), from the state `p` it ended with; empty for any other end.
std::string EndReason(const Program& p, const RunResult& result, const EndFacts& here);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_END_REASON_H_
