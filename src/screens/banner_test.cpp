// SPDX-License-Identifier: MIT
#include "screens/banner.h"

#include <gtest/gtest.h>

#include "testing/program_fixture.h"
#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::RowText;
using testing::SharedAttribute;

// Draws the banner on the fixture's console and reads back characters, attributes and cursor, at a
// middle row, at the lowest row and without colour.
class BannerTest : public testing::ProgramTest {};

TEST_F(BannerTest, FillsFourRowsFromColumn18To63) {
  DrawBanner(p_, 6);
  const std::vector<std::string> banner = testing::BannerRows();
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(banner[static_cast<std::size_t>(i)], RowText(console(), 6 + i)) << "case row " << i;
  }
  EXPECT_EQ(1, console().cursor_column());
  // Rows 6 to 9 are filled, and the line end after the bottom border moves on to row 10.
  EXPECT_EQ(10, console().cursor_row());
}

TEST_F(BannerTest, ColoursEachFieldOfTheBanner) {
  DrawBanner(p_, 6);
  // Each entry is column, row, width and attribute. Blanks written plainly take the colour last
  // set, so the date's 16 characters and the 12 blanks after it make 28 yellow cells. The widths
  // of a row add up to 46, as in 2 + 28 + 14 + 2; on the name row this needs a version text of 11
  // characters.
  testing::ExpectAttributes(console(), {
                                           {18, 6, 46, 0x0D},  // top border
                                           {18, 7, 2, 0x0D},
                                           {20, 7, 7, 0x0A},
                                           {27, 7, 4, 0x04},  // name row
                                           {31, 7, 16, 0x0F},
                                           {47, 7, 4, 0x04},
                                           {51, 7, 11, 0x0A},
                                           {62, 7, 2, 0x0D},
                                           {18, 8, 2, 0x0D},
                                           {20, 8, 28, 0x0E},
                                           {48, 8, 14, 0x0B},
                                           {62, 8, 2, 0x0D},   // date row
                                           {18, 9, 46, 0x0D},  // bottom
                                       });
}

TEST_F(BannerTest, TheLowestBannerEndsOnRow25WithoutScrolling) {
  // From row 21 the bottom border falls on row 24, and its line end still has row 25 to go to. One
  // scroll would move the top border up to row 20.
  DrawBanner(p_, 21);
  EXPECT_EQ(testing::BannerRows().front(), RowText(console(), 21));
  EXPECT_EQ(testing::BannerRows().back(), RowText(console(), 24));
  EXPECT_EQ(1, console().cursor_column());
  EXPECT_EQ(25, console().cursor_row());
}

TEST_F(BannerTest, AMonochromeBannerHasTheSameCellsInTheStartAttribute) {
  // This flag alone makes SetColour leave the attribute as it is.
  p_.ColourDisplay = false;
  DrawBanner(p_, 6);
  EXPECT_EQ(testing::BannerRows()[1], RowText(console(), 7));
  for (int row = 6; row <= 9; ++row) {
    EXPECT_EQ(kStartAttribute, SharedAttribute(console(), 18, row, 46)) << "case row " << row;
  }
}

}  // namespace
}  // namespace tarvine
