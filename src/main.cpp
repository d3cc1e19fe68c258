#include <string>
#include <vector>

#include "core/driver.h"
#include "platform/linux_platform.h"
#include "platform/signals.h"

int main(int argc, char** argv) {
  tarvine::InstallSignalHandling();
  tarvine::LinuxPlatform platform;
  const tarvine::RunResult result =
      tarvine::RunProgram(std::vector<std::string>(argv + 1, argv + argc), platform);
  if (result.signal != 0) tarvine::DieOfSignal(result.signal);
  return result.exit_code;
}
