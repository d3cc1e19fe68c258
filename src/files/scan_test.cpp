// SPDX-License-Identifier: MIT
#include "files/scan.h"

#include <gtest/gtest.h>

#include "testing/program_fixture.h"
#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::Indented;
using testing::RowText;

// The options summary of a five-character mask that matches nothing: 40
// characters with the blanks after the mask and the empty text to add.
std::string NotFoundSummary(std::string_view mask) {
  // The indent of 20 holds for five-character masks only, because the start column moves with the
  // length of the text; the one-character-shorter summary for too many names starts at 21.
  return Indented(20, "Options used: Tarvine Not Found: " + std::string(mask));
}

// Runs the scan alone, without the command line or the progress screen's labels. The mask is
// therefore set by hand, and row 2 holds nothing but the counter at column 46.
class ScanTest : public testing::ProgramTest {
 protected:
  explicit ScanTest(std::vector<std::string> entries = {}) : ProgramTest(std::move(entries)) {}
  void Scan(std::string_view mask) {
    p_.FileMask = mask;
    ScanFiles(p_);
  }
  // Counts how often the counter of row 2 was written, and what it showed.
  class CountWatcher : public ConsoleObserver {
   public:
    explicit CountWatcher(const Console& console) : console_(console) {}
    void ConsoleChanged() override {
      // Once a digit stands in column 46 the cursor is past it, so merely moving the cursor to the
      // counter is not taken for a write. Offset 45 in the row text is column 46.
      if (console_.cursor_row() == 2 && console_.cursor_column() > 46) {
        shown.push_back(RowText(console_, 2).substr(45));
      }
    }
    std::vector<std::string> shown;

   private:
    const Console& console_;
  };
};

class ScanEntriesTest : public ScanTest {
 protected:
  // The two names that match *.TXT stand in the order b, A, so a scan that sorted them would be
  // noticed, and one is in lower case to show that matching ignores case while storing keeps the
  // spelling.
  ScanEntriesTest()
      : ScanTest({"b.txt", "README", "A.TXT", ".profile", "long-name.text", "C.DOC"}) {}
};

TEST_F(ScanEntriesTest, StoresMatchesInDirectoryOrderAsTheyAreSpelled) {
  Scan("*.TXT");
  EXPECT_EQ((std::vector<std::string>{"b.txt", "A.TXT"}), Table());
  EXPECT_EQ(Indented(46, "2"), RowText(console(), 2));
}

TEST_F(ScanEntriesTest, WritesTheCounterAfterEverySearchCall) {
  CountWatcher watcher(console());
  console().set_observer(&watcher);
  Scan("*.TXT");
  // The last FindNext finds nothing and stores no name, but the counter is still written after it,
  // which gives the second 2.
  EXPECT_EQ((std::vector<std::string>{"1", "2", "2"}), watcher.shown);
  EXPECT_EQ((std::vector<std::string>{"FindFirst *.TXT", "FindNext", "FindNext"}),
            platform_.directory().log());
}

TEST_F(ScanEntriesTest, NothingMatchingEndsThroughTheHelpScreenWithExitCode3) {
  const RunResult result = EndOf([&] { Scan("*.XYZ"); });
  EXPECT_EQ(3, result.exit_code);
  EXPECT_EQ(NotFoundSummary("*.XYZ"), RowText(console(), 19));
  // The run ends before Store is reached, so the table stays empty.
  EXPECT_EQ(0, p_.FileCount);
}

TEST_F(ScanEntriesTest, AMaskTheSearchRejectsIsNotFound) {
  // ScanFiles treats whatever error FindFirst returns to it as a mask that was not found, so a
  // malformed mask ends just like one without matches.
  EXPECT_EQ(3, EndOf([&] { Scan("*.*.*"); }).exit_code);
  EXPECT_EQ(NotFoundSummary("*.*.*"), RowText(console(), 19));
}

// Any other failure of a search call means the directory could not be read:
// the run ends in that call, the counter as it stands.
TEST(ScanFailureTest, ASearchCallThatCannotReadEndsTheRunWithExitCode6) {
  const struct {
    const char* name;
    // kNone leaves FindFirst working.
    DosError first_failure;
    // Counts FindNext calls from 1; 0 lets them all work.
    int failing_find_next;
    DosError find_next_failure;
    std::vector<std::string> table;
    std::string counter_row;
  } cases[] = {
      {"the first call, access denied", DosError::kAccessDenied, 0, DosError::kNone, {}, ""},
      {"the first call, path not found for a valid mask",
       DosError::kPathNotFound,
       0,
       DosError::kNone,
       {},
       ""},
      {"the first FindNext", DosError::kNone, 1, DosError::kIoError, {"b.txt"}, Indented(46, "1")},
      {"a later FindNext",
       DosError::kNone,
       2,
       DosError::kFileNotFound,
       {"b.txt", "A.TXT"},
       Indented(46, "2")},
  };
  // In the last case FindFirst gives b.txt, the first FindNext skips README and gives A.TXT, and
  // the second fails. C.TXT is never reached and the counter stays at 2. When FindFirst itself
  // fails, the run ends before the counter is first written, so row 2 is blank.
  for (const auto& c : cases) {
    testing::FakePlatform platform({"b.txt", "README", "A.TXT", "C.TXT"});
    if (c.first_failure != DosError::kNone) platform.directory().FailFindFirst(c.first_failure);
    if (c.failing_find_next != 0) {
      platform.directory().FailFindNext(c.failing_find_next, c.find_next_failure);
    }
    Program p(platform, {});
    p.FileMask = "*.TXT";
    RunResult result;
    try {
      ScanFiles(p);
      // Returning normally would mean that a partly read directory went on to be renamed.
      ADD_FAILURE() << "case " << c.name << ": the scan returned";
    } catch (const ProgramEnd& end) {
      result = end.result;
    }
    EXPECT_EQ(6, result.exit_code) << "case " << c.name;
    std::vector<std::string> table;
    // The name table is filled from entry 1, so FileCount is also the index of the last name.
    for (int n = 1; n <= p.FileCount; ++n) table.emplace_back(p.NameTable[n].view());
    EXPECT_EQ(c.table, table) << "case " << c.name;
    EXPECT_EQ(c.counter_row, RowText(platform.console(), 2)) << "case " << c.name;
  }
}

TEST_F(ScanTest, HoldsExactly3000NamesButRefusesMore) {
  std::vector<std::string> names;
  for (int i = 1; i <= kMaxNames + 1; ++i) names.push_back("F" + std::to_string(i) + ".DAT");
  // Leaves out the last of the 3001 names, so the table is filled exactly. Store checks for a full
  // table before it counts, so the 3000th name still goes in and the 3001st ends the run.
  testing::FakePlatform full(std::vector<std::string>(names.begin(), names.end() - 1));
  Program exact(full, {});
  exact.FileMask = "*.DAT";
  ScanFiles(exact);
  EXPECT_EQ(kMaxNames, exact.FileCount);
  EXPECT_EQ("F3000.DAT", exact.NameTable[kMaxNames].view());

  testing::FakePlatform overfull(names);
  Program over(overfull, {});
  // No display detection runs here, so the flag is set by hand for the attribute checked below.
  over.ColourDisplay = true;
  over.FileMask = "*.DAT";
  const RunResult result = EndOf([&] { ScanFiles(over); });
  EXPECT_EQ(3, result.exit_code);
  // 39 characters with the blanks after the mask and the empty text to add.
  EXPECT_EQ(Indented(21, "Options used: Tarvine Too Many: *.DAT"), RowText(overfull.console(), 19));
  // The text starts at column 21 and "Options used: Tarvine " takes 22 cells, so the message
  // begins at column 43. Its 16 cells are "Too Many: ", the five characters of the mask and one
  // blank.
  EXPECT_EQ(0x8D, testing::SharedAttribute(overfull.console(), 43, 19, 16));
}

}  // namespace
}  // namespace tarvine
