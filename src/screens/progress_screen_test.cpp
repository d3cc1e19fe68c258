// SPDX-License-Identifier: MIT
#include "screens/progress_screen.h"

#include <gtest/gtest.h>

#include "screens/display.h"
#include "testing/program_fixture.h"
#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::Indented;
using testing::RowText;
using testing::SharedAttribute;

// Calls the progress screen's routines one by one on the fixture's program state and console,
// without a full run. A test sets the fields the routines read, such as FileCount or RefusedCount,
// draws, and then checks text, attributes and cursor. The routines draw on separate rows or over
// each other, so the order of calls decides what is left on the screen.
class ProgressScreenTest : public testing::ProgramTest {};

// Going from 123 to 9 replaces only the first digit and leaves 923, with the cursor just behind
// the 9. This pins down that the routine relies on counts that do not shrink.
TEST_F(ProgressScreenTest, ACountWritesOverTheOneBeforeWithoutBlankingIt) {
  p_.FileCount = 123;
  ShowReadCount(p_);
  EXPECT_EQ(Indented(46, "123"), RowText(console(), 2));
  EXPECT_EQ(0x0E, SharedAttribute(console(), 46, 2, 3));
  p_.FileCount = 9;
  ShowReadCount(p_);
  EXPECT_EQ(Indented(46, "923"), RowText(console(), 2));
  EXPECT_EQ(47, console().cursor_column());
}

TEST_F(ProgressScreenTest, EachValueStandsInColumn46BehindItsLabel) {
  PrepareProgressScreen(p_);
  ShowSortingLabel(p_);
  // The spinner has four characters, so turn 5 wraps to index 1, the slash.
  TurnSortSpinner(p_, 5);
  p_.FileCount = 12;
  ShowReadCount(p_);
  p_.NameIndex = 7;
  ShowRenamedCount(p_);
  p_.RefusedCount = 2;
  ShowRefusedCount(p_);
  const std::vector<std::string> expected = {
      "",
      Indented(30, " Reading Files: 12"),
      Indented(30, " Sorting Files: /"),
      Indented(30, "Renaming Files: 7"),
      Indented(30, "   Not Renamed: 2"),
      testing::BannerRows().front(),
  };
  for (int row = 1; row <= 6; ++row) {
    // Screen rows count from 1 and the vector from 0.
    EXPECT_EQ(expected[static_cast<std::size_t>(row - 1)], RowText(console(), row))
        << "case row " << row;
  }
  testing::ExpectAttributes(console(), {
                                           {30, 2, 16, 0x0F},
                                           {30, 3, 16, 0x0A},
                                           {30, 4, 16, 0x0F},
                                           {30, 5, 16, 0x0C},
                                           {46, 2, 2, 0x0E},
                                           {46, 3, 1, 0x0E},
                                           {46, 4, 1, 0x0E},
                                           {46, 5, 1, 0x0E},
                                       });
}

TEST_F(ProgressScreenTest, LeavingPutsTheCursorOnTheBannersLowerEdgeAndRestoresTheConsole) {
  // The saved attribute differs from the colours of the labels and counts, so finding 0x1F
  // afterwards shows that it was put back.
  p_.SavedTextAttr = 0x1F;
  DetectDisplay(p_);
  HideCursor(p_);
  PrepareProgressScreen(p_);
  LeaveProgressScreen(p_);
  EXPECT_EQ(1, console().cursor_column());
  // The banner starts on row 6 and its lower edge is three rows below.
  EXPECT_EQ(9, console().cursor_row());
  EXPECT_EQ(0x1F, console().text_attribute());
  EXPECT_EQ((CursorShape{6, 7}), console().cursor_shape());
}

TEST_F(ProgressScreenTest, AMonochromeCountHasTheStartAttribute) {
  p_.ColourDisplay = false;
  p_.RefusedCount = 7;
  ShowRefusedCount(p_);
  EXPECT_EQ(Indented(30, "   Not Renamed: 7"), RowText(console(), 5));
  // The 17 cells are the 16 of the label and the one digit, so label and count are both checked
  // for ignoring their colours.
  EXPECT_EQ(kStartAttribute, SharedAttribute(console(), 30, 5, 17));
}

}  // namespace
}  // namespace tarvine
