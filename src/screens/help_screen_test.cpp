// SPDX-License-Identifier: MIT
#include "screens/help_screen.h"

#include <gtest/gtest.h>

#include "testing/fake_platform.h"
#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::FakePlatform;
using testing::Indented;
using testing::ScreenRows;
using testing::SharedAttribute;

// The page as laid out, before the options summary.
std::vector<std::string> HelpPage() {
  // Index n holds screen row n + 1. Rows not set below stay empty, among them row 18, the gap
  // above the options summary on row 19.
  std::vector<std::string> rows(18);
  rows[0] = Indented(34, "Help Screen!");
  rows[2] = Indented(14, "Example: Tarvine *.* AN- [FRONT,INSERT,END,NEW] [3]");
  rows[4] = Indented(9, "AN- is example of whatever is to be added to each *.* file name");
  rows[6] = Indented(13, "*.* is example of whichever file name(s) to be renamed");
  rows[8] = Indented(14, "FRONT would place AN- in front of each *.* file name");
  rows[10] = Indented(11, "INSERT would place AN- in position 3 of each *.* file name");
  rows[11] = Indented(21, "(4th parameter is the insert position)");
  rows[13] = Indented(14, "END would place AN- at the end of each *.* file name");
  rows[15] = Indented(10, "NEW would give all *.* files new names starting at AN-00003.*");
  rows[16] = Indented(10, "(4th parameter is the starting number padded to 8 characters)");
  return rows;
}

// Checks the whole screen and everything the end of the run leaves behind: exit code, cursor,
// attribute and directory log.
TEST(HelpScreenTest, WithoutParametersShowsThePageNoneTheWarningAndTheBanner) {
  FakePlatform platform;
  const RunResult result = platform.Run({});

  std::vector<std::string> expected = HelpPage();
  expected.push_back(Indented(31, "Options used: None"));
  expected.push_back(Indented(24, "command line parameter(s) missing"));
  for (const std::string& row : testing::BannerRows()) expected.push_back(row);
  // The page's 18 rows, the summary's 2 and the banner's 4 make 24, so one empty row completes the
  // 25 of the screen.
  expected.emplace_back();
  EXPECT_EQ(expected, ScreenRows(platform.console()));

  EXPECT_EQ(2, result.exit_code);
  EXPECT_EQ(0, result.signal);
  EXPECT_EQ(1, platform.end_runs());
  const Console& console = platform.console();
  EXPECT_EQ(1, console.cursor_column());
  // This is the banner's last row, one above the row where DrawBanner leaves the cursor.
  EXPECT_EQ(24, console.cursor_row());
  EXPECT_EQ((CursorShape{6, 7}), console.cursor_shape());
  EXPECT_EQ(kStartAttribute, console.text_attribute());
  // With parameters missing, the run ends before it has asked the directory for anything.
  EXPECT_TRUE(platform.directory().log().empty());
}

TEST(HelpScreenTest, ColoursThePageAsLaidOut) {
  FakePlatform platform;
  platform.Run({});
  // Each entry is column, row, width and attribute. Between the two bracketed parts of the example
  // line, the blank at column 61 is white, as text after a closing bracket is. The warning's 0x8C
  // is light red, 12, with the blink bit 0x80 set.
  testing::ExpectAttributes(
      platform.console(),
      {
          {34, 1, 12, 0x0A},                                         // title
          {14, 3, 9, 0x0F},   {23, 3, 8, 0x0E},   {31, 3, 4, 0x0D},  // example line
          {35, 3, 4, 0x0E},   {39, 3, 1, 0x0E},   {40, 3, 20, 0x0B},
          {60, 3, 1, 0x0E},   {61, 3, 1, 0x0F},   {62, 3, 1, 0x0E},
          {63, 3, 1, 0x0B},   {64, 3, 1, 0x0E},   {9, 5, 63, 0x0E},
          {13, 7, 54, 0x0E},  // "(s)" stays plain yellow
          {21, 12, 1, 0x0E},  {22, 12, 36, 0x0B}, {58, 12, 1, 0x0E},
          {10, 17, 1, 0x0E},  {11, 17, 59, 0x0B}, {70, 17, 1, 0x0E},
          {31, 19, 14, 0x0F}, {45, 19, 4, 0x0C},  // "Options used: " and "None"
          {24, 20, 33, 0x8C},                     // the warning blinks
          {18, 21, 46, 0x0D}, {30, 22, 1, 0x04},  {47, 22, 1, 0x04},
      });
}

TEST(HelpScreenTest, AMonochromeDisplayShowsTheSamePageWithoutColourOrBlink) {
  FakePlatform colour;
  colour.Run({});
  FakePlatform monochrome;
  // The mode is set before the run, which takes its display kind from it.
  monochrome.set_video_mode(kMonochromeVideoMode);
  EXPECT_EQ(2, monochrome.Run({}).exit_code);

  EXPECT_EQ(ScreenRows(colour.console()), ScreenRows(monochrome.console()));
  // Whole rows are compared, blank cells included, so a single coloured or blinking cell fails the
  // test.
  for (int row = 1; row <= kScreenRows; ++row) {
    EXPECT_EQ(kStartAttribute, SharedAttribute(monochrome.console(), 1, row, kScreenColumns))
        << "case row " << row;
  }
  EXPECT_EQ((CursorShape{12, 13}), monochrome.console().cursor_shape());
}

TEST(HelpScreenTest, GivesBackTheStartAttributeWithItsBackground) {
  FakePlatform platform;
  // The high digit is the background and the low one the text colour. Setting a text colour keeps
  // the background, so the title in colour 10 shows as 0x1A, and the end of the run brings back
  // 0x1F rather than a fixed default.
  platform.console().set_text_attribute(0x1F);  // white on blue
  platform.Run({});
  EXPECT_EQ(0x1F, platform.console().text_attribute());
  EXPECT_EQ(0x1A, platform.console().cell(34, 1).attr);  // light green on blue
}

}  // namespace
}  // namespace tarvine
