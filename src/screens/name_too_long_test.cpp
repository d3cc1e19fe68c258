// SPDX-License-Identifier: MIT
#include "screens/name_too_long.h"

#include <gtest/gtest.h>

#include "testing/fake_platform.h"
#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::FakePlatform;
using testing::Indented;
using testing::RowText;
using testing::ScreenRows;

// Runs the whole program on a fake platform with command lines that build too long a new name,
// then reads the finished screen back from the console in memory. A test seeds the directory with
// entries, calls Run, and compares rows, attributes, the exit code or the cursor with values
// worked out by hand. Columns count from 1 and follow from the text lengths, so a change of
// wording on the screen moves the expected columns too.
TEST(NameTooLongTest, ShowsTheNameWithARulerUnderItsBaseName) {
  FakePlatform platform({"LETTERS.TXT"});
  const RunResult result = platform.Run({"*.TXT", "AN-", "FRONT"});

  // One string per screen row, so the blank rows count. The prompt (25 characters) and the name
  // (14) make 39, which start in column 21; the name and its ruler therefore start in column 21 +
  // 25 = 46.
  std::vector<std::string> expected = {
      "",
      Indented(31, "Program Terminated"),
      "",
      Indented(19, "New File Name Length Exceeded 8 Characters!"),
      "",
      Indented(21, "Name Being Verified was: AN-LETTERS.TXT"),
      Indented(46, "1234567890"),
      Indented(46, "(10) Characters!"),
      "",
      Indented(9, "No actual files were renamed during the verification procedure!"),
      "",
      Indented(18, "Correct your command line data and try again!"),
      "",
      Indented(22, "Options used: Tarvine *.TXT AN- FRONT"),
      "",
      Indented(18, "┌────────────────────────────────────────────┐"),
      Indented(18, "│ Tarvine   ♥ Wendelmarquist ♥   Version 1.2 │"),
      Indented(18, "│ 22 December 2026            Free software! │"),
      Indented(18, "└────────────────────────────────────────────┘"),
      "",
      "",
      "",
      "",
      "",
      "",
  };
  EXPECT_EQ(expected, ScreenRows(platform.console()));
  EXPECT_EQ(4, result.exit_code);
  EXPECT_EQ(1, platform.console().cursor_column());
  // The banner is asked for at row 15 and moves to 16 for the extra gap; the cursor ends three
  // rows further down, on the banner's last line.
  EXPECT_EQ(19, platform.console().cursor_row());
  EXPECT_EQ(0, platform.directory().rename_calls());
}

// Reads each entry as column, row, length and attribute. Blinking adds 0x80, so light red 0x0C
// becomes 0x8C in the title. The count line takes four entries because the brackets, the number
// and the words after them differ in colour.
TEST(NameTooLongTest, ColoursEachLine) {
  FakePlatform platform({"LETTERS.TXT"});
  platform.Run({"*.TXT", "AN-", "FRONT"});
  testing::ExpectAttributes(platform.console(), {
                                                    {31, 2, 18, 0x8C},
                                                    {19, 4, 43, 0x0B},
                                                    {21, 6, 25, 0x0E},
                                                    {46, 6, 14, 0x0A},
                                                    {46, 7, 10, 0x0F},
                                                    {46, 8, 1, 0x0E},
                                                    {47, 8, 2, 0x0B},
                                                    {49, 8, 1, 0x0E},
                                                    {50, 8, 12, 0x0F},
                                                    {9, 10, 63, 0x0E},
                                                    {18, 12, 45, 0x0B},
                                                    {22, 14, 14, 0x0F},
                                                    {44, 14, 6, 0x0D},
                                                    {50, 14, 4, 0x0B},
                                                    {54, 14, 5, 0x0A},
                                                });
}

// The screen passes no faulty field to the summary, so the position keeps its steady light red,
// 0x0C. With a mode and enough parameters given, row 15 stays blank: the warning would stand
// there, and the banner starts on row 16.
TEST(NameTooLongTest, TheSummaryShowsTheInsertPositionWithoutBlinking) {
  FakePlatform platform({"ABCDEFGH.TXT"});
  EXPECT_EQ(4, platform.Run({"*.TXT", "X", "INSERT", "3"}).exit_code);
  // 38 characters, so centred from column 21; " 3" stands in columns 57-58.
  EXPECT_EQ(Indented(21, "Options used: Tarvine *.TXT X INSERT 3"),
            RowText(platform.console(), 14));
  testing::ExpectAttributes(platform.console(), {{57, 14, 2, 0x0C}});
  EXPECT_EQ("", RowText(platform.console(), 15));  // never the mode warning
}

// Covers a name without a full stop, one whose only stop comes from the added text, and one with a
// stop in both the text and the extension. In the last, DATAV1.00.TXT, the inner stop counts as
// part of the base name, which gives 9.
TEST(NameTooLongTest, TheRulerStopsAtTheLastFullStop) {
  struct Case {
    std::vector<std::string> entries;
    std::vector<std::string> words;
    std::string name;
    std::string ruler;
    std::string count;
  };
  const Case cases[] = {
      {{"ABCDEFGH"}, {"*", "X", "END"}, "ABCDEFGHX", "123456789", "(9) Characters!"},
      {{"README"}, {"*", "A.B", "FRONT"}, "A.BREADME", "1", "(1) Characters!"},
      {{"DATA.TXT"}, {"*.*", "V1.00", "END"}, "DATAV1.00.TXT", "123456789", "(9) Characters!"},
  };
  for (const Case& c : cases) {
    FakePlatform platform(c.entries);
    EXPECT_EQ(4, platform.Run(c.words).exit_code) << "case " << c.name;
    // Only blanks precede the prompt, so the first N in the row is the prompt's own, wherever
    // centring has put it.
    const std::string row6 = RowText(platform.console(), 6);
    EXPECT_EQ("Name Being Verified was: " + c.name, row6.substr(row6.find('N')))
        << "case " << c.name;
    // find counts from 0 and screen columns from 1, so the 25 characters of the prompt become an
    // offset of 26.
    const int name_column = static_cast<int>(row6.find('N')) + 26;
    EXPECT_EQ(Indented(name_column, c.ruler), RowText(platform.console(), 7)) << "case " << c.name;
    EXPECT_EQ(Indented(name_column, c.count), RowText(platform.console(), 8)) << "case " << c.name;
  }
}

TEST(NameTooLongTest, TheLongestNameThatCanOccurFitsItsRows) {
  // An 8-character text and a start near the largest real: 39 digits.
  FakePlatform platform({"A.TXT"});
  EXPECT_EQ(4, platform.Run({"*.TXT", "ABCDEFGH", "NEW", "1.7E38"}).exit_code);
  // The number 1.7E38 is written out as 17 and 37 zeros. With the 8 letters before it the base
  // name has 47 characters, and the extension brings the name to 51.
  const std::string name = "ABCDEFGH17" + std::string(37, '0') + ".TXT";
  ASSERT_EQ(51u, name.size());
  EXPECT_EQ(Indented(2, "Name Being Verified was: " + name), RowText(platform.console(), 6));
  std::string ruler;
  // The ruler shows units digits, so 10 gives 0 and 47 gives 7. It starts in column 2 + 25 = 27
  // like the name above it, whose last character falls in column 77.
  for (int i = 1; i <= 47; ++i) ruler += static_cast<char>('0' + i % 10);
  EXPECT_EQ(Indented(27, ruler), RowText(platform.console(), 7));
  EXPECT_EQ(Indented(27, "(47) Characters!"), RowText(platform.console(), 8));
}

}  // namespace
}  // namespace tarvine
