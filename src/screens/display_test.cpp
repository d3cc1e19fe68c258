// SPDX-License-Identifier: MIT
#include "screens/display.h"

#include <gtest/gtest.h>

#include "testing/program_fixture.h"

namespace tarvine {
namespace {

class DisplayTest : public testing::ProgramTest {};

TEST_F(DisplayTest, TheVideoModeDecidesTheDisplayKindAndCursorShapes) {
  struct Case {
    std::uint8_t mode;
    bool colour;
    CursorShape normal;
  };
  // Mode 2 beside mode 3 shows that a mode other than 7 counts as colour.
  for (const Case& c : {Case{7, false, {12, 13}}, Case{3, true, {6, 7}}, Case{2, true, {6, 7}}}) {
    platform_.set_video_mode(c.mode);
    DetectDisplay(p_);
    EXPECT_EQ(c.colour, p_.ColourDisplay) << "case mode " << int{c.mode};
    // Hiding the cursor first means RestoreConsole has to bring the normal shape back, which it
    // picks by the display kind just detected.
    HideCursor(p_);
    RestoreConsole(p_);
    EXPECT_EQ(c.normal, console().cursor_shape()) << "case mode " << int{c.mode};
  }
}

// No display kind is detected first, since HideCursor sets the same shape for both.
TEST_F(DisplayTest, HideCursorSetsTheOffBitInTheStartLine) {
  HideCursor(p_);
  EXPECT_TRUE(console().cursor_shape().hidden());
}

}  // namespace
}  // namespace tarvine
