// SPDX-License-Identifier: MIT
// A platform of the real current directory with the console in memory, so a
// test can run the whole program on real files and read its screen.
#ifndef TARVINE_TESTING_REAL_DIRECTORY_PLATFORM_H_
#define TARVINE_TESTING_REAL_DIRECTORY_PLATFORM_H_

#include "directory/linux_directory.h"
#include "platform/platform.h"

namespace tarvine::testing {

class RealDirectoryPlatform : public Platform {
 public:
  explicit RealDirectoryPlatform(std::unique_ptr<RenameMaker> maker = RealRenameMaker(),
                                 DirectoryReadCalls reads = {})
      : directory_(std::move(maker), reads) {}

  Console& console() override { return console_; }
  DosFiles& files() override { return directory_; }
  std::uint8_t VideoMode() const override { return kColourVideoMode; }
  int PendingSignal() const override { return 0; }
  DosError BeforeRenames(const std::vector<AcceptedRename>& renames) override {
    return directory_.PrepareRenames(renames);
  }
  void EndRun() override {}

  const LinuxDirectory& directory() const { return directory_; }

 private:
  Console console_;
  LinuxDirectory directory_;
};

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_REAL_DIRECTORY_PLATFORM_H_
