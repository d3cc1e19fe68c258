// SPDX-License-Identifier: MIT
// A platform for tests: the console in memory, a fake directory, a chosen
// video mode, and a stop signal that arrives at a chosen step of the run.
#ifndef TARVINE_TESTING_FAKE_PLATFORM_H_
#define TARVINE_TESTING_FAKE_PLATFORM_H_

#include <string>
#include <vector>

#include "core/driver.h"
#include "platform/platform.h"
#include "testing/fake_directory.h"

namespace tarvine::testing {

class FakePlatform : public Platform, private ConsoleObserver {
 public:
  explicit FakePlatform(std::vector<std::string> entries = {});
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  Console& console() override { return console_; }
  DosFiles& files() override { return directory_; }
  std::uint8_t VideoMode() const override { return video_mode_; }
  int PendingSignal() const override;
  DosError BeforeRenames(const std::vector<AcceptedRename>& renames) override;
  void EndRun() override { ++end_runs_; }

  FakeDirectory& directory() { return directory_; }
  void set_video_mode(std::uint8_t mode) { video_mode_ = mode; }
  // Each console change and each file call is one step of the run, counted
  // from 1. `signal` is pending once `steps` steps have been taken, so 0
  // means from the start.
  void SignalAfterSteps(int steps, int signal);
  int steps() const { return steps_; }
  // The step of each file call so far, and the step at which the run asked
  // for a pending signal each time.
  const std::vector<int>& file_call_steps() const { return file_call_steps_; }
  const std::vector<int>& signal_check_steps() const { return signal_check_steps_; }
  int end_runs() const { return end_runs_; }
  // Each rename handed to BeforeRenames as "OLD NEW", and how many file
  // calls the directory had logged by then; -1 if it was never called.
  const std::vector<std::string>& accepted_renames() const { return accepted_renames_; }
  int file_calls_before_renames() const { return file_calls_before_renames_; }

  // Runs the program on this platform with the command line `words`.
  RunResult Run(const std::vector<std::string>& words) { return RunProgram(words, *this); }

 private:
  void ConsoleChanged() override { ++steps_; }

  Console console_;
  FakeDirectory directory_;
  std::uint8_t video_mode_ = kColourVideoMode;
  int steps_ = 0;
  std::vector<int> file_call_steps_;
  mutable std::vector<int> signal_check_steps_;
  int signal_after_steps_ = -1;
  int signal_ = 0;
  int end_runs_ = 0;
  std::vector<std::string> accepted_renames_;
  int file_calls_before_renames_ = -1;
};

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_FAKE_PLATFORM_H_
