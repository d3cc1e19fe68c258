// SPDX-License-Identifier: MIT
#include "terminal/plain_dump.h"

#include <gtest/gtest.h>

namespace tarvine {
namespace {

TEST(PlainDumpTest, WritesRowsUpToTheLastNonBlankOneWithoutTrailingBlanks) {
  Console console;
  console.GoTo(3, 2);
  console.Write("AB  ");
  console.GoTo(1, 4);
  console.Write(std::string_view("X\0", 2));  // code 0 shows as a blank
  // Rows 1 and 3 are blank but still give a line feed each, because row 4 holds text.
  EXPECT_EQ("\n  AB\n\nX\n", PlainDump(console));
}

TEST(PlainDumpTest, ShowsCodePage437GlyphsAsUtf8) {
  Console console;
  console.Write(std::string_view("\x03\xda\xc4\xb3\x82\x7f\x01", 7));
  EXPECT_EQ("\u2665\u250c\u2500\u2502\u00e9\u2302\u263a\n", PlainDump(console));
}

// LastUsedRow counts down to 0 here, so no row is written, not even a line feed.
TEST(PlainDumpTest, ABlankScreenIsEmpty) { EXPECT_EQ("", PlainDump(Console())); }

TEST(PlainDumpTest, ANoBreakSpaceIsAGlyphNotATrailingBlank) {
  Console console;
  console.GoTo(1, 24);
  console.Write(std::string(79, '-'));
  // Code 255 fills column 80 of row 24. The cursor wraps to row 25 without a scroll, so 23 blank
  // rows stay above the text.
  console.Write(std::string_view("\xff"));
  EXPECT_EQ(std::string(23, '\n') + std::string(79, '-') + "\u00a0\n", PlainDump(console));
}

}  // namespace
}  // namespace tarvine
