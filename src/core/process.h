// SPDX-License-Identifier: MIT
// The program as the Linux command: its options, the run on the real
// platform, what is reported once the screen is shown, and the exit status.
#ifndef TARVINE_CORE_PROCESS_H_
#define TARVINE_CORE_PROCESS_H_

#include <string>
#include <vector>

namespace tarvine {

// An exit code, or a signal the process must die of.
struct ProcessEnd {
  int exit_code = 0;
  int signal = 0;
};

ProcessEnd RunCommand(const std::vector<std::string>& arguments);

}  // namespace tarvine

#endif  // TARVINE_CORE_PROCESS_H_
