// A stop signal at every step of a run: before the scan, during it, the
// sort, validation, each rename, and after the last. The run must end at the
// first file call that follows the signal, by that signal, with each entry
// under its old name or its new one, and the platform told once that the
// run is over (the real one then gives the terminal back).
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "testing/fake_platform.h"

namespace tarvine {
namespace {

using testing::FakePlatform;

// FRONT X over names that sort apart from their directory order, with C.TXT
// refused because XC.TXT is still there when its turn comes.
const std::vector<std::string> kEntries = {"C.TXT",  "XC.TXT", "A.TXT", "B.TXT",
                                           "AB.TXT", "D.DOC",  "E.TXT"};
const std::vector<std::string> kWords = {"*.TXT", "X", "FRONT"};

TEST(InterruptionTest, ASignalAtAnyStepEndsTheRunAtTheNextFileCall) {
  FakePlatform whole(kEntries);
  const RunResult uninterrupted = whole.Run(kWords);
  ASSERT_EQ(1, uninterrupted.exit_code);
  const std::vector<std::string>& calls = whole.directory().log();
  const std::vector<std::string>& renamed = whole.directory().entries();
  const std::vector<int>& call_steps = whole.file_call_steps();

  int points = 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    for (int step = 0; step <= whole.steps() + 1; ++step, ++points) {
      FakePlatform platform(kEntries);
      platform.SignalAfterSteps(step, signal);
      const RunResult result = platform.Run(kWords);
      const std::string where =
          "signal " + std::to_string(signal) + " at step " + std::to_string(step);
      EXPECT_EQ(1, platform.end_runs()) << where;

      const auto ending = std::lower_bound(call_steps.begin(), call_steps.end(), step);
      if (ending == call_steps.end()) {
        EXPECT_EQ(0, result.signal) << where;
        EXPECT_EQ(uninterrupted.exit_code, result.exit_code) << where;
        EXPECT_EQ(renamed, platform.directory().entries()) << where;
        continue;
      }
      EXPECT_EQ(signal, result.signal) << where;
      const auto made = ending - call_steps.begin() + 1;
      EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + made),
                platform.directory().log())
          << where;
      const std::vector<std::string>& made_calls = platform.directory().log();
      for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const std::string& now = platform.directory().entries()[i];
        const bool renamed_now = std::count(made_calls.begin(), made_calls.end(),
                                            "Rename " + kEntries[i] + " " + renamed[i]) == 1;
        EXPECT_EQ(renamed_now ? renamed[i] : kEntries[i], now) << where << ", entry " << i;
      }
    }
  }
  // About 100 steps for each signal: the scan, the sort's spinner and the
  // counters each take several.
  EXPECT_GT(points, 3 * 90);
}

}  // namespace
}  // namespace tarvine
