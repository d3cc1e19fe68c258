// SPDX-License-Identifier: MIT
// A stop signal at every step of a run: before the scan, during it, the
// sort, validation, each rename, and after the last. The run must end at the
// first check that follows the signal (after each search call, and after
// each rename once its counts are shown), by that signal, with each entry
// under its old name or its new one, the counts showing every rename made,
// the cursor where a complete run leaves it, and the platform told once that
// the run is over (the real one then gives the terminal back).
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "testing/fake_platform.h"
#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::FakePlatform;
using testing::Indented;
using testing::RowText;

// FRONT X over names that sort apart from their directory order, with C.TXT
// refused because XC.TXT is still there when its turn comes.
const std::vector<std::string> kEntries = {"C.TXT",  "XC.TXT", "A.TXT", "B.TXT",
                                           "AB.TXT", "D.DOC",  "E.TXT"};
const std::vector<std::string> kWords = {"*.TXT", "X", "FRONT"};

// A progress row with its label, which stands from the start on row 4 and
// comes with the first refusal on row 5, and its count once there is one.
std::string CountRow(std::string_view label, int count) {
  return Indented(30, count == 0 ? label.substr(0, label.size() - 1)
                                 : std::string(label) + std::to_string(count));
}

TEST(InterruptionTest, ASignalAtAnyStepEndsTheRunAtTheNextCheck) {
  FakePlatform whole(kEntries);
  const RunResult uninterrupted = whole.Run(kWords);
  ASSERT_EQ(1, uninterrupted.exit_code);
  const std::vector<std::string>& calls = whole.directory().log();
  const std::vector<std::string>& renamed = whole.directory().entries();
  const std::vector<int>& call_steps = whole.file_call_steps();
  const std::vector<int>& checks = whole.signal_check_steps();

  int points = 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    for (int step = 0; step <= whole.steps() + 1; ++step, ++points) {
      FakePlatform platform(kEntries);
      platform.SignalAfterSteps(step, signal);
      const RunResult result = platform.Run(kWords);
      const std::string where =
          "signal " + std::to_string(signal) + " at step " + std::to_string(step);
      EXPECT_EQ(1, platform.end_runs()) << where;

      const auto ending = std::lower_bound(checks.begin(), checks.end(), step);
      if (ending == checks.end()) {
        EXPECT_EQ(0, result.signal) << where;
        EXPECT_EQ(uninterrupted.exit_code, result.exit_code) << where;
        EXPECT_EQ(renamed, platform.directory().entries()) << where;
        continue;
      }
      EXPECT_EQ(signal, result.signal) << where;
      const auto made =
          std::upper_bound(call_steps.begin(), call_steps.end(), *ending) - call_steps.begin();
      const std::vector<std::string> made_calls(calls.begin(), calls.begin() + made);
      EXPECT_EQ(made_calls, platform.directory().log()) << where;

      int renames = 0;
      int refusals = 0;
      for (std::size_t i = 0; i < kEntries.size(); ++i) {
        const std::string& now = platform.directory().entries()[i];
        const bool asked = std::any_of(made_calls.begin(), made_calls.end(), [&](auto& call) {
          return call.starts_with("Rename " + kEntries[i] + " ");
        });
        const bool renamed_now = asked && renamed[i] != kEntries[i];
        EXPECT_EQ(renamed_now ? renamed[i] : kEntries[i], now) << where << ", entry " << i;
        renames += asked;
        refusals += asked && !renamed_now;
      }
      const Console& console = platform.console();
      EXPECT_EQ(CountRow("Renaming Files: ", renames), RowText(console, 4)) << where;
      EXPECT_EQ(refusals == 0 ? "" : CountRow("   Not Renamed: ", refusals), RowText(console, 5))
          << where;
      EXPECT_EQ(1, console.cursor_column()) << where;
      EXPECT_EQ(9, console.cursor_row()) << where;
      EXPECT_FALSE(console.cursor_shape().hidden()) << where;
    }
  }
  // About 100 steps for each signal: the scan, the sort's spinner and the
  // counters each take several.
  EXPECT_GT(points, 4 * 90);
}

}  // namespace
}  // namespace tarvine
