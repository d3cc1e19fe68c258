// SPDX-License-Identifier: MIT
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testing/fake_platform.h"
#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::FakePlatform;
using testing::Indented;
using testing::RowText;
using testing::SharedAttribute;

constexpr int kOptionsRow = 19;

// The options summary row as read back: centred by its whole length, a
// trailing blank included, which the read-back drops.
std::string SummaryRow(std::string_view summary) {
  // The indent must come from the full length. "Options used: Tarvine Use No Path: AB " has 38
  // characters and starts at 40 - 19 = 21; without its last blank it would have 37 and start at
  // 22. That is why the blanks are cut off afterwards.
  std::string row = Indented(40 - static_cast<int>(summary.size() / 2), summary);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// One command line and the help screen it must lead to. An empty `blinking` skips the attribute
// check, and `warning` also moves what is expected below it down by one row.
struct Fault {
  std::string name;
  std::vector<std::string> words;
  std::string summary;   // the whole of row 19
  std::string blinking;  // the part of it that blinks, if any
  bool warning;          // the mode warning on row 20
  int exit_code;
};

// Each check of the command line, in the order they are made: the first
// that fails decides the help screen's summary.
const Fault kFaults[] = {
    {"insert without position",
     {"*.txt", "ab", "insert"},
     "Options used: Tarvine *.TXT AB INSERT Valid # required:",
     " Valid # required:",
     false,
     2},
    {"insert at 9",
     {"*.TXT", "AB", "INSERT", "9"},
     "Options used: Tarvine *.TXT AB INSERT Valid # required: 9",
     " Valid # required: 9",
     false,
     2},
    {"insert at 12",
     {"*.TXT", "AB", "INSERT", "12"},
     "Options used: Tarvine *.TXT AB INSERT Valid # required: 12",
     " Valid # required: 12",
     false,
     2},
    {"insert at 0",
     {"*.TXT", "AB", "INSERT", "0"},
     "Options used: Tarvine *.TXT AB INSERT Valid # required:",
     " Valid # required:",
     false,
     2},
    {"insert at -1",
     {"*.TXT", "AB", "INSERT", "-1"},
     "Options used: Tarvine *.TXT AB INSERT Valid # required:",
     " Valid # required:",
     false,
     2},
    {"insert at X",
     {"*.TXT", "AB", "INSERT", "X"},
     "Options used: Tarvine *.TXT AB INSERT Valid # required:",
     " Valid # required:",
     false,
     2},
    {"insert at 3.0",
     {"*.TXT", "AB", "INSERT", "3.0"},
     "Options used: Tarvine *.TXT AB INSERT Valid # required:",
     " Valid # required:",
     false,
     2},
    {"insert beyond 16 bits",
     {"*.TXT", "AB", "INSERT", "40000"},
     "Options used: Tarvine *.TXT AB INSERT Valid # required:",
     " Valid # required:",
     false,
     2},
    {"insert beyond 32 bits",
     {"*.TXT", "AB", "INSERT", "99999999999"},
     "Options used: Tarvine *.TXT AB INSERT Valid # required:",
     " Valid # required:",
     false,
     2},
    {"new without start",
     {"*.TXT", "AN-", "NEW"},
     "Options used: Tarvine *.TXT AN- NEW Valid # required:",
     " Valid # required:",
     false,
     2},
    {"new from -1",
     {"*.TXT", "AN-", "NEW", "-1"},
     "Options used: Tarvine *.TXT AN- NEW Valid # required: -1",
     " Valid # required: -1",
     false,
     2},
    {"new from -0.5",
     {"*.TXT", "AN-", "NEW", "-0.5"},
     "Options used: Tarvine *.TXT AN- NEW Valid # required: -0.5",
     " Valid # required: -0.5",
     false,
     2},
    {"number checked before path",
     {"C:X.TXT", "AB", "INSERT", "9"},
     "Options used: Tarvine C:X.TXT AB INSERT Valid # required: 9",
     " Valid # required: 9",
     false,
     2},
    {"drive in mask",
     {"C:LETTER.TXT", "AB", "FRONT"},
     "Options used: Tarvine Use No Path: AB FRONT",
     "Use No Path: ",
     false,
     2},
    {"backslash in mask",
     {"DIR\\*.TXT", "AB", "END"},
     "Options used: Tarvine Use No Path: AB END",
     "Use No Path: ",
     false,
     2},
    {"slash in mask",
     {"../*.TXT", "AB", "END"},
     "Options used: Tarvine Use No Path: AB END",
     "Use No Path: ",
     false,
     2},
    {"path before missing mode",
     {"C:X", "AB"},
     "Options used: Tarvine Use No Path: AB ",
     "Use No Path: ",
     true,
     2},
    {"two parameters", {"*.TXT", "ab"}, "Options used: Tarvine *.TXT AB ", "", true, 2},
    {"no keyword", {"*.TXT", "AB", "FRONTS"}, "Options used: Tarvine *.TXT AB FRONTS", "", true, 2},
    {"long keyword cut",
     {"*.TXT", "AB", "FRONTXYZW"},
     "Options used: Tarvine *.TXT AB FRONTXYZ",
     "",
     true,
     2},
    {"inserted",
     {"*.TXT", "AB", "INSERTED", "3"},
     "Options used: Tarvine *.TXT AB INSERTED",
     "",
     true,
     2},
    {"nothing matches",
     {"*.XYZ", "AB", "END"},
     "Options used: Tarvine Not Found: *.XYZ AB END",
     "Not Found: *.XYZ ",
     false,
     3},
    // A fourth parameter that passed its check is no fault later.
    {"insert, nothing matches",
     {"*.XYZ", "AB", "INSERT", "3"},
     "Options used: Tarvine Not Found: *.XYZ AB INSERT 3",
     "Not Found: *.XYZ ",
     false,
     3},
    {"new, nothing matches",
     {"*.XYZ", "AN-", "NEW", "3"},
     "Options used: Tarvine Not Found: *.XYZ AN- NEW 3",
     "Not Found: *.XYZ ",
     false,
     3},
};

TEST(CommandLineTest, EachFaultShowsTheHelpScreenWithItsFieldBlinking) {
  // The summaries follow from what the parser keeps. INSERT 9 is out of range but is held and
  // shown, while 40000 does not fit 16 bits, is kept as 0 and leaves the place of the number
  // empty. NEW shows the text as typed, so -0.5 appears. C:X.TXT with INSERT 9 reports the number,
  // because the position is read before the mask is checked for a path.
  for (const Fault& fault : kFaults) {
    // A new platform for each row keeps screen and log apart. Its single file matches *.TXT but
    // not *.XYZ, so the rows with *.XYZ pass the command line and fail in the search.
    FakePlatform platform({"A.TXT"});
    const RunResult result = platform.Run(fault.words);
    const Console& console = platform.console();

    EXPECT_EQ(fault.exit_code, result.exit_code) << "case " << fault.name;
    EXPECT_EQ("Help Screen!", RowText(console, 1).substr(33)) << "case " << fault.name;
    const std::string row = RowText(console, kOptionsRow);
    EXPECT_EQ(SummaryRow(fault.summary), row) << "case " << fault.name;

    if (!fault.blinking.empty()) {
      // find() counts from 0 and screen columns from 1. For " Valid # required: 9" the blank in
      // front belongs to the blinking part, so the check begins at that blank.
      const int column = static_cast<int>(row.find(fault.blinking)) + 1;
      EXPECT_EQ(0x8D, SharedAttribute(console, column, kOptionsRow,
                                      static_cast<int>(fault.blinking.size())))
          << "case " << fault.name;
    }
    if (fault.warning) {
      EXPECT_EQ(Indented(24, "command line parameter(s) missing"), RowText(console, 20))
          << "case " << fault.name;
    }
    // The mode warning takes row 20 and pushes the banner to row 21. The cursor must end three
    // rows below the banner's first row, at 23 or 24.
    const int banner_row = fault.warning ? 21 : 20;
    EXPECT_EQ(testing::BannerRows().front(), RowText(console, banner_row)) << "case " << fault.name;
    EXPECT_EQ(banner_row + 3, console.cursor_row()) << "case " << fault.name;
    // One directory call leaves room for the search that finds nothing; more would mean that the
    // run went on after its fault.
    EXPECT_TRUE(platform.directory().log().size() <= 1) << "case " << fault.name;
  }
}

TEST(CommandLineTest, TheSummaryColoursEachField) {
  FakePlatform platform;
  platform.Run({"*.TXT", "AB", "INSERT", "9"});
  // "Options used: Tarvine *.TXT AB INSERT Valid # required: 9", from column 12.
  struct Case {
    int column;
    int count;
    int attribute;
  };
  // The fields join without a gap: 12 + 14 = 26, 26 + 8 = 34, 34 + 6 = 40, 40 + 3 = 43, 43 + 6 =
  // 49, and the last ends in column 68. The blank after a field has that field's colour, except
  // after INSERT, where it belongs to the number's message.
  for (const Case& c : {Case{12, 14, 0x0F}, Case{26, 8, 0x0E}, Case{34, 6, 0x0D}, Case{40, 3, 0x0B},
                        Case{43, 6, 0x0A}, Case{49, 20, 0x8D}}) {
    EXPECT_EQ(c.attribute, SharedAttribute(platform.console(), c.column, kOptionsRow, c.count))
        << "case column " << c.column;
  }
}

// A Program that has read `words` as its command line; a help screen would
// end the run and fail the test.
struct Parsed {
  explicit Parsed(const std::vector<std::string>& words) : p(platform, words) {
    ParseCommandLine(p);
  }
  // `platform` must stay declared before `p`: members are initialized in this order, and `p` is
  // built from it.
  FakePlatform platform;
  Program p;
};

TEST(CommandLineTest, ReadsTheModesInAnyCase) {
  struct Case {
    std::vector<std::string> words;
    Mode mode;
  };
  // Mode words are upper-cased before they are compared, so "eNd" works. FRONT does not read a
  // fourth word, so "7" and "extra" do no harm, while INSERT and NEW need a valid number to get
  // past the parser.
  const Case cases[] = {
      {{"*.*", "x", "front"}, Mode::kFront},  {{"*.*", "x", "Front", "7", "extra"}, Mode::kFront},
      {{"*.*", "x", "eNd"}, Mode::kEnd},      {{"*.*", "x", "insert", "8"}, Mode::kInsert},
      {{"*.*", "x", "new", "0"}, Mode::kNew},
  };
  for (const Case& c : cases) {
    const Parsed parsed(c.words);
    EXPECT_EQ(c.mode, parsed.p.RenameMode) << "case " << c.words[2];
  }
}

TEST(CommandLineTest, AcceptsInsertPositionsInEveryIntegerForm) {
  // Leading zeros, a plus sign, a dollar sign and a blank in front all have to give 3. A decimal
  // point does not pass: "3.0" is among the faults above.
  for (const std::string position : {"3", "0003", "+3", "$3", " 3"}) {
    const Parsed parsed({"*.*", "x", "INSERT", position});
    EXPECT_EQ(3, parsed.p.InsertPos) << "case " << position;
  }
}

TEST(CommandLineTest, TakesTheStartNumberFromTheFirstSevenCharacters) {
  struct Case {
    std::string typed;
    std::string_view number_text;
    double start;
  };
  // The word is cut to seven characters before it is read as a number, so 123456789 starts at
  // 1234567. Text that is no number counts as 0 and is accepted, because only a value below 0 is
  // refused. "1e3" keeps its small letter: the fourth word is not upper-cased.
  const Case cases[] = {
      {"123456789", "1234567", 1234567},
      {"ABC", "ABC", 0},
      {"12X", "12X", 0},
      {"-0", "-0", 0},
      {"2.5", "2.5", 2.5},
      {"1e3", "1e3", 1000},
  };
  for (const Case& c : cases) {
    const Parsed parsed({"*.*", "x", "NEW", c.typed});
    EXPECT_EQ(c.number_text, parsed.p.NumberText.view()) << "case " << c.typed;
    EXPECT_EQ(c.start, parsed.p.StartNumber) << "case " << c.typed;
    // Minus zero is not below 0, so "-0" passes the check, and it also compares equal to 0 in the
    // line above. Only the sign bit shows whether a minus was kept.
    EXPECT_FALSE(std::signbit(parsed.p.StartNumber)) << "case " << c.typed;
  }
}

TEST(CommandLineTest, UpperCasesAndCutsTheFirstThreeParameters) {
  // Each field cuts what is assigned to it, the mask to 12 characters and the text to 8. The path
  // check looks at the cut mask, so this backslash no longer counts; a check of the typed word
  // would have ended the run with the help screen.
  const Parsed parsed({"abcdefghijklM\\X", "ab-cdefghij", "front"});
  EXPECT_EQ("ABCDEFGHIJKL", parsed.p.FileMask.view());  // the backslash was cut off
  EXPECT_EQ("AB-CDEFG", parsed.p.AddText.view());
  EXPECT_EQ("FRONT", parsed.p.ModeWord.view());
}

TEST(CommandLineTest, TabsSeparateParametersLikeBlanks) {
  // All three parameters come in as one word, so the parser must split the command tail itself and
  // not rely on the bounds of the words it was given. Unsplit, this would be one parameter and
  // show the help screen.
  const Parsed parsed({"*.TXT\tAB\tEND"});
  EXPECT_EQ(Mode::kEnd, parsed.p.RenameMode);
  EXPECT_EQ("AB", parsed.p.AddText.view());
}

}  // namespace
}  // namespace tarvine
