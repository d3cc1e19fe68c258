// SPDX-License-Identifier: MIT
// The real platform: the console shown on standard output, the current
// directory, the video mode from the environment, and the stop signals.
#ifndef TARVINE_PLATFORM_LINUX_PLATFORM_H_
#define TARVINE_PLATFORM_LINUX_PLATFORM_H_

#include <memory>
#include <vector>

#include "directory/linux_directory.h"
#include "platform/host_platform.h"
#include "terminal/screen_output.h"

namespace tarvine {

class LinuxPlatform : public HostPlatform {
 public:
  explicit LinuxPlatform(std::unique_ptr<RenameMaker> renames);

  Console& console() override { return console_; }
  DosFiles& files() override { return directory_; }
  std::uint8_t VideoMode() const override { return video_mode_; }
  // A suspend noted since the last check stops the process first.
  int PendingSignal() const override;
  DosError BeforeRenames(const std::vector<AcceptedRename>& renames) override {
    return directory_.PrepareRenames(renames);
  }
  void EndRun() override { output_->Finish(); }

  const OutputStatus& output_status() const override { return output_->status(); }
  const LinuxDirectory& directory() const override { return directory_; }
  LinuxDirectory& directory() override { return directory_; }

 private:
  Console console_;
  LinuxDirectory directory_;
  std::unique_ptr<ScreenOutput> output_;
  std::uint8_t video_mode_;
};

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_LINUX_PLATFORM_H_
