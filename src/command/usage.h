// SPDX-License-Identifier: MIT
// What --help writes below the help screen: the command as a Linux user
// calls it, its options, and where the rest is told. The help screen itself
// is the one a run without words shows, its warning included, so the text
// opens by saying that nothing went wrong.
#ifndef TARVINE_COMMAND_USAGE_H_
#define TARVINE_COMMAND_USAGE_H_

#include <string>

namespace tarvine {

// Lines of at most 79 columns, each ended by a line feed.
std::string Usage();

}  // namespace tarvine

#endif  // TARVINE_COMMAND_USAGE_H_
