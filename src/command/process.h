// SPDX-License-Identifier: MIT
// The program as a command of the system it runs on: its options, the run
// on the real platform, what is reported once the screen is shown, and the
// exit status.
#ifndef TARVINE_COMMAND_PROCESS_H_
#define TARVINE_COMMAND_PROCESS_H_

#include <string>
#include <vector>

#include "program/halt.h"

namespace tarvine {

// Runs the command on the real platform once: an exit code, or a signal the
// process must die of.
RunResult RunCommand(const std::vector<std::string>& arguments);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_PROCESS_H_
