// SPDX-License-Identifier: MIT
#include "platform/linux_platform.h"

#include <unistd.h>

#include <memory>
#include <utility>

#include "platform/video_mode.h"
#include "terminal/signals.h"

namespace tarvine {

LinuxPlatform::LinuxPlatform(std::unique_ptr<RenameMaker> renames)
    : directory_(std::move(renames)),
      output_(OutputFor(console_, STDOUT_FILENO)),
      video_mode_(VideoModeFromEnvironment()) {}

int LinuxPlatform::PendingSignal() const {
  // The run checks where the screen shows all it has done: the place for a
  // suspend to stop the process, unless the run is ending.
  if (PendingStopSignal() == 0) output_->StopIfSuspended();
  return PendingStopSignal();
}

std::unique_ptr<HostPlatform> HostPlatformFor(std::unique_ptr<RenameMaker> renames) {
  return std::make_unique<LinuxPlatform>(std::move(renames));
}

}  // namespace tarvine
