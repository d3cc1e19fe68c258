// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "command/process.h"
#include "terminal/signals.h"

int main(int argc, char** argv) {
  tarvine::InstallSignalHandling();
  const tarvine::RunResult end =
      tarvine::RunCommand(std::vector<std::string>(argv + 1, argv + argc));
  if (end.signal != 0) tarvine::DieOfSignal(end.signal);
  return end.exit_code;
}
