// SPDX-License-Identifier: MIT
#include "platform/linux_platform.h"

#include <unistd.h>

#include <cstdlib>

#include "terminal/signals.h"

namespace tarvine {
namespace {

std::uint8_t VideoModeFromEnvironment() {
  const char* no_colour = std::getenv("NO_COLOR");
  return (no_colour != nullptr && *no_colour != '\0') ? kMonochromeVideoMode : kColourVideoMode;
}

}  // namespace

LinuxPlatform::LinuxPlatform(bool dry_run)
    : directory_(RenameMakerFor(dry_run)),
      output_(OutputFor(console_, STDOUT_FILENO)),
      video_mode_(VideoModeFromEnvironment()) {}

int LinuxPlatform::PendingSignal() const {
  // The run checks where the screen shows all it has done: the place for a
  // suspend to stop the process, unless the run is ending.
  if (PendingStopSignal() == 0) output_->StopIfSuspended();
  return PendingStopSignal();
}

}  // namespace tarvine
