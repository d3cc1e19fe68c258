#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/driver.h"
#include "platform/linux_platform.h"
#include "platform/signals.h"

namespace {

// A screen that could not be written is no success: the user saw nothing.
// Nothing was renamed on an exit code above 1, so that code stays.
int ExitCodeAfterOutput(int exit_code, const tarvine::OutputStatus& output) {
  if (output.error == 0) return exit_code;
  std::fprintf(stderr, "tarvine: cannot write the screen: %s\n", std::strerror(output.error));
  constexpr int kSomeRefused = static_cast<int>(tarvine::ExitCode::kSomeRefused);
  return exit_code <= kSomeRefused ? static_cast<int>(tarvine::ExitCode::kScreenNotWritten)
                                   : exit_code;
}

}  // namespace

int main(int argc, char** argv) {
  tarvine::InstallSignalHandling();
  tarvine::LinuxPlatform platform;
  const tarvine::RunResult result =
      tarvine::RunProgram(std::vector<std::string>(argv + 1, argv + argc), platform);
  const tarvine::OutputStatus& output = platform.output_status();
  if (result.signal != 0) tarvine::DieOfSignal(result.signal);
  // A signal that cut the last screen short ends the process as it would
  // have ended the run.
  if (output.cut_by_signal != 0) tarvine::DieOfSignal(output.cut_by_signal);
  return ExitCodeAfterOutput(result.exit_code, output);
}
