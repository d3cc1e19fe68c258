// SPDX-License-Identifier: MIT
// What main does on every system once it has the words in UTF-8.
#ifndef TARVINE_COMMAND_MAIN_H_
#define TARVINE_COMMAND_MAIN_H_

#include <string>
#include <vector>

namespace tarvine {

// Notes the stops, runs the command on `words` and returns its exit code,
// or ends the process as the stop that ended the run ends it.
int CommandMain(const std::vector<std::string>& words);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_MAIN_H_
