// SPDX-License-Identifier: MIT
// The real platform on Windows: the console shown on standard output, the
// current directory, the video mode from the environment, and the stops.
#ifndef TARVINE_PLATFORM_WINDOWS_PLATFORM_H_
#define TARVINE_PLATFORM_WINDOWS_PLATFORM_H_

#include <memory>
#include <vector>

#include "directory/windows_directory.h"
#include "platform/host_platform.h"
#include "terminal/windows_screen_output.h"

namespace tarvine {

class WindowsPlatform : public HostPlatform {
 public:
  explicit WindowsPlatform(std::unique_ptr<RenameMaker> renames);

  Console& console() override { return console_; }
  DosFiles& files() override { return directory_; }
  std::uint8_t VideoMode() const override { return video_mode_; }
  int PendingSignal() const override;
  DosError BeforeRenames(const std::vector<AcceptedRename>& renames) override {
    return directory_.PrepareRenames(renames);
  }
  void EndRun() override { output_->Finish(); }

  const OutputStatus& output_status() const override { return output_->status(); }
  const RunDirectory& directory() const override { return directory_; }
  RunDirectory& directory() override { return directory_; }

 private:
  Console console_;
  WindowsDirectory directory_;
  std::unique_ptr<WindowsScreenOutput> output_;
  std::uint8_t video_mode_;
};

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_WINDOWS_PLATFORM_H_
