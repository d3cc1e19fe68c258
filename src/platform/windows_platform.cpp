// SPDX-License-Identifier: MIT
#include "platform/windows_platform.h"

#include <windows.h>

#include <memory>
#include <utility>

#include "platform/video_mode.h"
#include "terminal/signals.h"

namespace tarvine {

WindowsPlatform::WindowsPlatform(std::unique_ptr<RenameMaker> renames)
    : directory_(std::move(renames)),
      output_(WindowsOutputFor(console_, GetStdHandle(STD_OUTPUT_HANDLE))),
      video_mode_(VideoModeFromEnvironment()) {}

// A console has no suspend to stop for: the stops are all there is.
int WindowsPlatform::PendingSignal() const { return PendingStopSignal(); }

std::unique_ptr<HostPlatform> HostPlatformFor(std::unique_ptr<RenameMaker> renames) {
  return std::make_unique<WindowsPlatform>(std::move(renames));
}

}  // namespace tarvine
