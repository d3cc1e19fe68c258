// SPDX-License-Identifier: MIT
#include "screens/coloured_text.h"

#include <gtest/gtest.h>

#include "testing/program_fixture.h"
#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::RowText;

// The low four bits of an attribute hold the text colour, so kYellow, 14, shows as 0x0E on a black
// background.
constexpr std::uint8_t kYellowAttr = 0x0E;
constexpr std::uint8_t kCyanAttr = 0x0B;
constexpr std::uint8_t kWhiteAttr = 0x0F;
constexpr std::uint8_t kMagentaAttr = 0x0D;

class ColouredTextTest : public testing::ProgramTest {
 protected:
  // The attribute of each written cell of row 1, in order.
  std::vector<int> AttributesOfRow1(int count) {
    std::vector<int> attributes;
    // Screen columns count from 1, so the attribute of column c ends up at index c - 1.
    for (int c = 1; c <= count; ++c) attributes.push_back(console().cell(c, 1).attr);
    return attributes;
  }
};

TEST_F(ColouredTextTest, HighlightingPicksOutBracketsAndSlashes) {
  struct Case {
    std::string_view text;
    std::vector<int> attributes;
  };
  const int y = kYellowAttr, c = kCyanAttr, w = kWhiteAttr, m = kMagentaAttr;
  // One letter stands for each character. The "(x]y" case shows that a closing bracket of another
  // kind ends the light cyan too, and "a]b" that it needs no opening one.
  const Case cases[] = {
      {"[AB,C] [3]", {y, c, c, c, c, y, w, y, c, y}},
      {"(a/b)", {y, c, m, w, y}},
      {"a]b", {w, y, w}},
      {"(x]y", {y, c, y, w}},
      {"<a>", {y, c, y}},
  };
  for (const Case& test : cases) {
    // Without this the end of a longer text, such as the 10 characters of the first case, would
    // still stand behind the next one.
    console().ClearScreen();
    console().GoTo(1, 1);
    WriteHighlighted(p_, test.text, 0);
    EXPECT_EQ(test.text, RowText(console(), 1)) << "case " << test.text;
    EXPECT_EQ(test.attributes, AttributesOfRow1(static_cast<int>(test.text.size())))
        << "case " << test.text;
    EXPECT_EQ(kWhiteAttr, console().text_attribute()) << "case " << test.text;
  }
}

TEST_F(ColouredTextTest, HighlightingEndsTheLineOnlyForOne) {
  // The value 2 shows that line_end is compared with 1 and not just tested for being nonzero.
  for (const std::int16_t line_end : {std::int16_t{0}, std::int16_t{1}, std::int16_t{2}}) {
    console().GoTo(5, 3);
    WriteHighlighted(p_, "AB", line_end);
    const bool ended = console().cursor_column() == 1 && console().cursor_row() == 4;
    EXPECT_EQ(line_end == 1, ended) << "case line end " << line_end;
  }
}

TEST_F(ColouredTextTest, CentresByHalfTheLengthAndEndsTheLine) {
  // The text has 25 characters, so it starts at 40 - 12 = 28. Blinking light green is 10 with the
  // top bit set, 0x8A, and it stays in force after the line end.
  WriteCentredLine(p_, 3, Blinking(kLightGreen), "Validating new file names");
  EXPECT_EQ(testing::Indented(28, "Validating new file names"), RowText(console(), 3));
  EXPECT_EQ(0x8A, testing::SharedAttribute(console(), 28, 3, 25));
  EXPECT_EQ(1, console().cursor_column());
  EXPECT_EQ(4, console().cursor_row());
  EXPECT_EQ(0x8A, console().text_attribute());

  for (const auto& [length, column] :
       {std::pair<std::size_t, int>{12, 34}, {33, 24}, {63, 9}, {0, 40}, {80, 0}}) {
    EXPECT_EQ(column, CentringColumn(length)) << "case length " << length;
  }
}

TEST_F(ColouredTextTest, ACentredTextTooLongForTheRowIsWrittenWhereTheCursorIs) {
  // For 80 characters the column is 0, which the console ignores along with the row. The text
  // therefore starts at column 5 of row 2, and row 7 stays empty.
  console().GoTo(5, 2);
  WriteCentredLine(p_, 7, kYellow, std::string(80, 'X'));
  EXPECT_EQ('X', console().cell(5, 2).ch);
  EXPECT_EQ("", RowText(console(), 7));
}

TEST_F(ColouredTextTest, AMonochromeDisplayWritesTheSameCharactersWithoutColour) {
  p_.ColourDisplay = false;
  // Blinking is part of the colour number, so it is dropped together with the colour.
  WriteCentredLine(p_, 2, Blinking(kLightRed), "Program Terminated");
  console().GoTo(1, 4);
  WriteHighlighted(p_, "(a/b)", 0);
  EXPECT_EQ(testing::Indented(31, "Program Terminated"), RowText(console(), 2));
  EXPECT_EQ("(a/b)", RowText(console(), 4));
  EXPECT_EQ(kStartAttribute, testing::SharedAttribute(console(), 31, 2, 18));
  EXPECT_EQ(kStartAttribute, testing::SharedAttribute(console(), 1, 4, 5));
}

}  // namespace
}  // namespace tarvine
