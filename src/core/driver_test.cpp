// SPDX-License-Identifier: MIT
#include "core/driver.h"

#include <gtest/gtest.h>

#include <new>

#include "testing/fake_platform.h"
#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::FakePlatform;
using testing::Indented;
using testing::RowText;
using testing::ScreenRows;
using testing::SharedAttribute;

// Runs the program against a fake platform that holds a few file names, then checks what the run
// leaves: screen, cursor, exit code, directory entries and the count of ended runs. Most tests go
// through the platform's Run in one step; the last two also drive ProgramRun themselves, to look
// between its phases, where UpToTheRenames must come before Renames and Finish last. One helper
// class records a screen row as it changes, another throws where the renames are handed over. Each
// test builds its own platforms, so no state passes between tests.
TEST(DriverTest, ACompleteRunLeavesTheProgressScreenAndTheBanner) {
  FakePlatform platform({"A.TXT"});
  const RunResult result = platform.Run({"*.TXT", "B", "FRONT"});

  std::vector<std::string> expected(kScreenRows);
  // The vector counts from 0 and the console from 1, so index 1 is screen row 2.
  expected[1] = Indented(30, " Reading Files: 1");
  expected[3] = Indented(30, "Renaming Files: 1");
  const std::vector<std::string> banner = testing::BannerRows();
  std::copy(banner.begin(), banner.end(), expected.begin() + 5);
  const Console& console = platform.console();
  EXPECT_EQ(expected, ScreenRows(console));
  // The label with its blanks fills 16 cells, columns 30 to 45, so the count stands at column 46
  // in an attribute of its own.
  EXPECT_EQ(0x0F, SharedAttribute(console, 30, 2, 16));
  EXPECT_EQ(0x0E, console.cell(46, 2).attr);
  EXPECT_EQ(0x0F, SharedAttribute(console, 30, 4, 16));
  EXPECT_EQ(0x0E, console.cell(46, 4).attr);

  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(1, platform.end_runs());
  EXPECT_EQ(1, console.cursor_column());
  EXPECT_EQ(9, console.cursor_row());
  EXPECT_EQ((CursorShape{6, 7}), console.cursor_shape());
  EXPECT_EQ(kStartAttribute, console.text_attribute());
  EXPECT_EQ(std::vector<std::string>{"BA.TXT"}, platform.directory().entries());
}

// Collects every distinct text that row 3 shows during a run.
class Row3Watcher : public ConsoleObserver {
 public:
  explicit Row3Watcher(const Console& console) : console_(console) {}
  void ConsoleChanged() override {
    const std::string row = RowText(console_, 3);
    // Only a repeat of the last text is dropped, so a text that returns later is kept: the blank
    // row is expected both first and last.
    if (shown.empty() || shown.back() != row) shown.push_back(row);
  }
  std::vector<std::string> shown;

 private:
  const Console& console_;
};

TEST(DriverTest, Row3ShowsTheSortThenTheBlinkingValidationThenNothing) {
  FakePlatform platform({"B.TXT", "A.TXT"});
  Row3Watcher watcher(platform.console());
  // Set before the run, as changes made earlier would go unrecorded.
  platform.console().set_observer(&watcher);
  platform.Run({"*.TXT", "X", "FRONT"});
  const std::vector<std::string> expected = {
      "",
      Indented(30, " Sorting Files:"),
      Indented(30, " Sorting Files: |"),
      Indented(28, "Validating new file names"),
      "",
  };
  EXPECT_EQ(expected, watcher.shown);
}

TEST(DriverTest, ExitCodesTellWhatHappened) {
  struct Case {
    std::string name;
    std::vector<std::string> entries;
    std::vector<std::string> words;
    int exit_code;
  };
  // In "one refused", A.TXT should become A1.TXT, which still exists at that moment, so that
  // rename fails and the run ends with 1. "bad command line" lacks the mode word. In "name too
  // long", ABCDEFGH already has the 8 characters DOS allows, and X would make 9.
  const Case cases[] = {
      {"all renamed", {"A.TXT", "B.TXT"}, {"*.TXT", "X", "END"}, 0},
      {"one refused", {"A.TXT", "A1.TXT"}, {"*.TXT", "1", "END"}, 1},
      {"bad command line", {"A.TXT"}, {"*.TXT", "X"}, 2},
      {"no match", {"A.TXT"}, {"*.DOC", "X", "END"}, 3},
      {"name too long", {"ABCDEFGH.TXT"}, {"*.TXT", "X", "END"}, 4},
  };
  for (const Case& c : cases) {
    FakePlatform platform(c.entries);
    const RunResult result = platform.Run(c.words);
    EXPECT_EQ(c.exit_code, result.exit_code) << "case " << c.name;
    EXPECT_EQ(0, result.signal) << "case " << c.name;
    EXPECT_EQ(1, platform.end_runs()) << "case " << c.name;
    // The run hides the cursor before it reads the command line, so even the help screen's end has
    // to bring it back.
    EXPECT_FALSE(platform.console().cursor_shape().hidden()) << "case " << c.name;
  }
}

TEST(DriverTest, AMonochromeRunShowsEveryLabelInTheStartAttribute) {
  FakePlatform platform({"A.TXT"});
  platform.set_video_mode(kMonochromeVideoMode);
  platform.console().set_text_attribute(0x70);  // black on grey
  EXPECT_EQ(0, platform.Run({"*.TXT", "B", "FRONT"}).exit_code);
  for (int row = 1; row <= 9; ++row) {
    EXPECT_EQ(0x70, SharedAttribute(platform.console(), 1, row, kScreenColumns))
        << "case row " << row;
  }
  EXPECT_EQ((CursorShape{12, 13}), platform.console().cursor_shape());
}

TEST(DriverTest, EveryRunStartsFromFreshState) {
  FakePlatform platform({"A.TXT", "B.TXT"});
  EXPECT_EQ(0, platform.Run({"A.TXT", "X", "FRONT"}).exit_code);
  EXPECT_EQ(0, platform.Run({"B.TXT", "Y", "END"}).exit_code);
  // Each mask matches one file. A name table kept from the first run would make this count 2.
  EXPECT_EQ(Indented(30, " Reading Files: 1"), RowText(platform.console(), 2));
  EXPECT_EQ((std::vector<std::string>{"XA.TXT", "BY.TXT"}), platform.directory().entries());
}

TEST(DriverTest, TheRenamesAreHandedOnOnceEveryNewNameIsAcceptedAndBeforeTheFirst) {
  struct Case {
    std::string name;
    std::vector<std::string> entries;
    std::vector<std::string> words;
    std::vector<std::string> accepted;  // empty: never handed on
  };
  // The text is upper-cased, so "x" gives XA.TXT. With NEW, N and 7 give N0000007, the number
  // padded to fill 8 characters. An existing target such as XA.TXT does not stop the hand-over,
  // but one name too long holds back the whole list, A.TXT's good name included.
  const Case cases[] = {
      {"in table order",
       {"B.TXT", "A.TXT"},
       {"*.TXT", "x", "FRONT"},
       {"A.TXT XA.TXT", "B.TXT XB.TXT"}},
      {"NEW's numbers", {"B", "A"}, {"*", "N", "NEW", "7"}, {"A N0000007", "B N0000008"}},
      {"a refusal to come",
       {"A.TXT", "XA.TXT"},
       {"*.TXT", "X", "FRONT"},
       {"A.TXT XA.TXT", "XA.TXT XXA.TXT"}},
      {"a name too long", {"A.TXT", "LONGNAME.TXT"}, {"*.TXT", "X", "FRONT"}, {}},
      {"no match", {"A.TXT"}, {"*.DOC", "X", "FRONT"}, {}},
  };
  for (const Case& c : cases) {
    FakePlatform platform(c.entries);
    platform.Run(c.words);
    EXPECT_EQ(c.accepted, platform.accepted_renames()) << "case " << c.name;
    if (c.accepted.empty()) continue;
    const std::vector<std::string>& log = platform.directory().log();
    const auto first_rename = std::find_if(log.begin(), log.end(), [](const std::string& call) {
      return call.starts_with("Rename ");
    });
    // The index of the first rename in the log is the number of calls logged before it.
    EXPECT_EQ(first_rename - log.begin(), platform.file_calls_before_renames())
        << "case " << c.name;
  }
}

// A platform that fails to take the renames as a full memory would.
class OutOfMemoryPlatform : public FakePlatform {
 public:
  using FakePlatform::FakePlatform;
  DosError BeforeRenames(const std::vector<AcceptedRename>&) override { throw std::bad_alloc(); }
};

TEST(DriverTest, AnExceptionThatEndsTheRunStillEndsItOnThePlatformOnce) {
  OutOfMemoryPlatform in_the_run({"A.TXT"});
  EXPECT_THROW(in_the_run.Run({"*.TXT", "X", "FRONT"}), std::bad_alloc);
  EXPECT_EQ(1, in_the_run.end_runs());

  // Between the phases too, where the command keeps its undo record.
  FakePlatform between({"A.TXT"});
  // The run lives inside this block, so the exception destroys it on the way out, and its
  // destructor calls Finish, which ends the run on the platform.
  EXPECT_THROW(
      {
        ProgramRun run(between, {"*.TXT", "X", "FRONT"});
        ASSERT_TRUE(run.UpToTheRenames().has_value());
        throw std::bad_alloc();
      },
      std::bad_alloc);
  EXPECT_EQ(1, between.end_runs());
}

// A successful end is a return: the caller has the renames between the
// phases, and nothing is renamed before it asks.
TEST(DriverTest, TheRunHandsBackItsRenamesBeforeMakingThem) {
  FakePlatform platform({"B.TXT", "A.TXT"});
  ProgramRun run(platform, {"*.TXT", "X", "FRONT"});
  const std::optional<std::vector<AcceptedRename>> renames = run.UpToTheRenames();
  ASSERT_TRUE(renames.has_value());
  ASSERT_EQ(2u, renames->size());
  EXPECT_EQ("A.TXT", (*renames)[0].old_name.view());
  EXPECT_EQ("XA.TXT", (*renames)[0].new_name.view());
  EXPECT_EQ(0, platform.directory().rename_calls());
  EXPECT_EQ(0, run.Renames(*renames).exit_code);
  EXPECT_EQ(2, platform.directory().rename_calls());
  // Renames leaves the platform's run open; only Finish or the destructor ends it.
  EXPECT_EQ(0, platform.end_runs());
  run.Finish();
  // The second call returns at once, as the destructor's will.
  run.Finish();
  EXPECT_EQ(1, platform.end_runs());

  // A run that ends before its renames hands back none, and says how.
  FakePlatform no_match({"A.TXT"});
  ProgramRun stopped(no_match, {"*.DOC", "X", "FRONT"});
  EXPECT_FALSE(stopped.UpToTheRenames().has_value());
  EXPECT_EQ(3, stopped.ended().exit_code);
  stopped.Finish();
}

}  // namespace
}  // namespace tarvine
