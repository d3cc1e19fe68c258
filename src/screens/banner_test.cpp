#include "screens/banner.h"

#include <gtest/gtest.h>

#include "testing/program_fixture.h"
#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::Indented;
using testing::RowText;
using testing::SharedAttribute;

const std::string kTop = "┌────────────────────────────────────────────┐";
const std::string kNameRow = "│ Tarvine   ♥ Wendelmarquist ♥   Version 1.2 │";
const std::string kDateRow = "│ 22 December 2026            Free software! │";
const std::string kBottom = "└────────────────────────────────────────────┘";

class BannerTest : public testing::ProgramTest {};

TEST_F(BannerTest, FillsFourRowsFromColumn18To63) {
  DrawBanner(p_, 6);
  EXPECT_EQ(Indented(18, kTop), RowText(console(), 6));
  EXPECT_EQ(Indented(18, kNameRow), RowText(console(), 7));
  EXPECT_EQ(Indented(18, kDateRow), RowText(console(), 8));
  EXPECT_EQ(Indented(18, kBottom), RowText(console(), 9));
  EXPECT_EQ(1, console().cursor_column());
  EXPECT_EQ(10, console().CurrentRow());
}

TEST_F(BannerTest, ColoursEachFieldOfTheBanner) {
  DrawBanner(p_, 6);
  struct Case {
    int column;
    int row;
    int count;
    int attribute;
  };
  const Case cases[] = {
      {18, 6, 46, 0x0D},                                       // top border
      {18, 7, 2, 0x0D},  {20, 7, 7, 0x0A},  {27, 7, 4, 0x04},  // name row
      {31, 7, 16, 0x0F}, {47, 7, 4, 0x04},  {51, 7, 11, 0x0A}, {62, 7, 2, 0x0D},
      {18, 8, 2, 0x0D},  {20, 8, 28, 0x0E}, {48, 8, 14, 0x0B}, {62, 8, 2, 0x0D},  // date row
      {18, 9, 46, 0x0D},                                                          // bottom
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.attribute, SharedAttribute(console(), c.column, c.row, c.count))
        << "case column " << c.column << " row " << c.row;
  }
}

TEST_F(BannerTest, TheLowestBannerEndsOnRow25WithoutScrolling) {
  DrawBanner(p_, 21);
  EXPECT_EQ(Indented(18, kTop), RowText(console(), 21));
  EXPECT_EQ(Indented(18, kBottom), RowText(console(), 24));
  EXPECT_EQ(1, console().cursor_column());
  EXPECT_EQ(25, console().CurrentRow());
}

TEST_F(BannerTest, AMonochromeBannerHasTheSameCellsInTheStartAttribute) {
  p_.ColourDisplay = false;
  DrawBanner(p_, 6);
  EXPECT_EQ(Indented(18, kNameRow), RowText(console(), 7));
  for (int row = 6; row <= 9; ++row) {
    EXPECT_EQ(kStartAttribute, SharedAttribute(console(), 18, row, 46)) << "case row " << row;
  }
}

}  // namespace
}  // namespace tarvine
