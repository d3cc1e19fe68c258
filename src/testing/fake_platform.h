// A platform for tests: the console in memory, a fake directory, a chosen
// video mode, and a stop signal that arrives after a chosen rename.
#ifndef TARVINE_TESTING_FAKE_PLATFORM_H_
#define TARVINE_TESTING_FAKE_PLATFORM_H_

#include <string>
#include <vector>

#include "core/driver.h"
#include "platform/platform.h"
#include "testing/fake_directory.h"

namespace tarvine::testing {

class FakePlatform : public Platform {
 public:
  FakePlatform() = default;
  explicit FakePlatform(std::vector<std::string> entries) : directory_(std::move(entries)) {}

  Console& console() override { return console_; }
  DosFiles& files() override { return directory_; }
  std::uint8_t VideoMode() const override { return video_mode_; }
  int PendingSignal() const override;
  void EndRun() override { ++end_runs_; }

  FakeDirectory& directory() { return directory_; }
  void set_video_mode(std::uint8_t mode) { video_mode_ = mode; }
  // `signal` is pending once `renames` renames have been asked for.
  void SignalAfterRenames(int renames, int signal);
  int end_runs() const { return end_runs_; }

  // Runs the program on this platform with the command line `words`.
  RunResult Run(const std::vector<std::string>& words) { return RunProgram(words, *this); }

 private:
  Console console_;
  FakeDirectory directory_;
  std::uint8_t video_mode_ = kColourVideoMode;
  int signal_after_renames_ = -1;
  int signal_ = 0;
  int end_runs_ = 0;
};

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_FAKE_PLATFORM_H_
