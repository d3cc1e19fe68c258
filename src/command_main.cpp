// SPDX-License-Identifier: MIT
#include "command_main.h"

#include "command/process.h"
#include "terminal/signals.h"

namespace tarvine {

int CommandMain(const std::vector<std::string>& words) {
  InstallSignalHandling();
  try {
    const RunResult end = RunCommand(words);
    if (end.signal != 0) DieOfSignal(end.signal);
    return end.exit_code;
  } catch (...) {
    // Caught only so that it unwinds, and the run gives the terminal back
    // on its way: an exception no handler awaits may end the program
    // without. It then ends the program as before.
    throw;
  }
}

}  // namespace tarvine
