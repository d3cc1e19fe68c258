// SPDX-License-Identifier: MIT
#include "files/sort.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "testing/program_fixture.h"

namespace tarvine {
namespace {

// Checks SortNames on the program state p_: a test sets FileCount and fills NameTable from entry
// 1, sorts, then compares the table with the expected order. The spinner tests also attach a
// SpinnerWatcher to the console, which collects what the cell at column 46, row 3 shows while the
// sort runs.
class SortTest : public testing::ProgramTest {
 protected:
  // Entry n takes names[n - 1], as the table counts from 1. Entries above the new FileCount keep
  // what they held.
  void Fill(const std::vector<std::string>& names) {
    p_.FileCount = static_cast<std::int16_t>(names.size());
    for (int n = 1; n <= p_.FileCount; ++n) {
      p_.NameTable[n] = names[static_cast<std::size_t>(n - 1)];
    }
  }
};

// Records each character that the spinner cell shows in turn.
class SpinnerWatcher : public ConsoleObserver {
 public:
  explicit SpinnerWatcher(const Console& console) : console_(console) {}
  void ConsoleChanged() override {
    const auto ch = static_cast<char>(console_.cell(46, 3).ch);
    // Any console change calls this, cursor moves included, so blanks and repeats of the last
    // character are dropped.
    if (ch != ' ' && (shown.empty() || shown.back() != ch)) shown += ch;
  }
  std::string shown;

 private:
  const Console& console_;
};

TEST_F(SortTest, OrdersByUnsignedBytesWithTheFullStopAsCode46) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> sorted;
  };
  // Byte 0x82 is 130 unsigned but -126 as a signed char, so it sorts after "~" only in an unsigned
  // comparison. The full stop, 46, comes before "1", 49.
  const Case cases[] = {
      {{"ABC", "AB.TXT", "AB1.TXT", "AB"}, {"AB", "AB.TXT", "AB1.TXT", "ABC"}},
      {{"A", "..", "1", ".", "!B"}, {"!B", ".", "..", "1", "A"}},
      {{"\x82", "a", "Z", "~"}, {"Z", "a", "~", "\x82"}},
      {{"B", "A", "B", "A", "B"}, {"A", "A", "B", "B", "B"}},
      {{"A.BAK", "A.TXT"}, {"A.BAK", "A.TXT"}},
      {{"B", "A"}, {"A", "B"}},
      {{"ONLY"}, {"ONLY"}},
  };
  for (const Case& c : cases) {
    Fill(c.names);
    SortNames(p_);
    EXPECT_EQ(c.sorted, Table()) << "case " << c.names.front() << "...";
  }
}

TEST_F(SortTest, SortsAFullTableAndLeavesTheEntriesAboveItAlone) {
  std::vector<std::string> names;
  for (int i = 0; i < kMaxNames - 1; ++i) {
    // 10007 is prime, so numbers repeat only after 10007 names, and they come scattered: i = 1
    // gives 7919, i = 2 gives 5831.
    names.push_back("N" + std::to_string((i * 7919) % 10007) + ".X");
  }
  Fill(names);
  p_.NameTable[kMaxNames] = "UNTOUCHED";
  SortNames(p_);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, Table());
  EXPECT_EQ("UNTOUCHED", p_.NameTable[kMaxNames].view());
}

TEST_F(SortTest, TurnsTheSpinnerOncePerPartitionInYellow) {
  struct Case {
    std::vector<std::string> names;
    std::string spinner;
  };
  const Case cases[] = {
      {{"A"}, "|"},
      {{"A", "B"}, "|"},
      {{"B", "A"}, "|"},
      {{"C", "A", "B"}, "|/"},
  };
  for (const Case& c : cases) {
    // Blanks the spinner cell, or the new watcher could record the previous case's last character.
    console().ClearScreen();
    SpinnerWatcher watcher(console());
    console().set_observer(&watcher);
    Fill(c.names);
    SortNames(p_);
    // The console holds a plain pointer, and the watcher ends with this pass of the loop.
    console().set_observer(nullptr);
    EXPECT_EQ(c.spinner, watcher.shown) << "case " << c.names.front() << "...";
    EXPECT_EQ(0x0E, console().cell(46, 3).attr);
    EXPECT_EQ(0x0E, console().text_attribute());
  }
}

TEST_F(SortTest, TheSpinnerCyclesThroughItsFourCharacters) {
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) names.push_back(std::to_string(40 - i));
  SpinnerWatcher watcher(console());
  console().set_observer(&watcher);
  Fill(names);
  SortNames(p_);
  // More than eight characters means two full cycles and the start of a third.
  ASSERT_GT(watcher.shown.size(), 8u);
  for (std::size_t i = 0; i < watcher.shown.size(); ++i) {
    EXPECT_EQ("|/-\\"[i % 4], watcher.shown[i]) << "case partition " << i + 1;
  }
}

}  // namespace
}  // namespace tarvine
