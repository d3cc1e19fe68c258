// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "command/process.h"
#include "terminal/signals.h"

int main(int argc, char** argv) {
  tarvine::InstallSignalHandling();
  try {
    const tarvine::RunResult end =
        tarvine::RunCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (end.signal != 0) tarvine::DieOfSignal(end.signal);
    return end.exit_code;
  } catch (...) {
    // Caught only so that it unwinds, and the run gives the terminal back
    // on its way: an exception no handler awaits may end the program
    // without. It then ends the program as before.
    throw;
  }
}
