// SPDX-License-Identifier: MIT
#include <string>
#include <vector>

#include "command/process.h"
#include "platform/process_memory.h"
#include "platform/signals.h"

// Runs the command on the arguments after the program name, then ends by the signal it reports or
// with its exit code.
int main(int argc, char** argv) {
  tarvine::KeepFreedMemory();
  tarvine::InstallSignalHandling();
  const tarvine::RunResult end =
      tarvine::RunCommand(std::vector<std::string>(argv + 1, argv + argc));
  if (end.signal != 0) tarvine::DieOfSignal(end.signal);
  return end.exit_code;
}
