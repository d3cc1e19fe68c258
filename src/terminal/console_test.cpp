// SPDX-License-Identifier: MIT
#include "terminal/console.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::RowText;

// Each case sets a full attribute first, so that a background or blink bit wrongly kept or lost
// shows in the result. Colour 16 is the lowest that blinks: its low four bits are 0, leaving 0x80,
// and over 0x70 that makes 0xF0.
TEST(ConsoleTest, SetTextColourKeepsTheBackgroundAndBlinksFrom16On) {
  struct Case {
    std::uint8_t before;
    std::uint8_t colour;
    std::uint8_t after;
  };
  const Case cases[] = {
      {0x1F, 140, 0x9C},                                       // light red blinking, on blue
      {0x1F, 4, 0x14},   {0x07, 15, 0x0F},  {0x87, 14, 0x0E},  // blink goes with a colour below 16
      {0x70, 16, 0xF0},  {0x07, 138, 0x8A},
  };
  for (const Case& c : cases) {
    Console console;
    console.set_text_attribute(c.before);
    console.SetTextColour(c.colour);
    EXPECT_EQ(c.after, console.text_attribute()) << "case colour " << int{c.colour};
  }
}

TEST(ConsoleTest, GoToOffTheScreenLeavesTheCursor) {
  Console console;
  console.GoTo(10, 5);
  // Each pair is one step over a single edge while its other coordinate is valid, so each of the
  // four bounds is tested alone. A GoTo that took over just the valid half would still fail,
  // except where that half equals the cursor's own.
  for (const auto& [column, row] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}}) {
    console.GoTo(column, row);
    EXPECT_EQ(10, console.cursor_column()) << "case " << column << "," << row;
    EXPECT_EQ(5, console.cursor_row()) << "case " << column << "," << row;
  }
  // The bounds themselves belong to the screen.
  console.GoTo(80, 25);
  EXPECT_EQ(80, console.cursor_column());
  EXPECT_EQ(25, console.cursor_row());
}

TEST(ConsoleTest, WritesInTheTextAttributeAndAdvances) {
  Console console;
  console.GoTo(3, 2);
  console.SetTextColour(14);
  console.Write("AB");
  console.Write(-17);
  // Five characters from column 3 fill columns 3 to 7, which leaves the cursor in column 8. Column
  // 2 was never written and keeps the start attribute.
  EXPECT_EQ("  AB-17", RowText(console, 2));
  EXPECT_EQ(0x0E, console.cell(3, 2).attr);
  EXPECT_EQ(0x07, console.cell(2, 2).attr);
  EXPECT_EQ(8, console.cursor_column());
}

TEST(ConsoleTest, ControlCodesMoveTheCursorInsteadOfShowing) {
  Console console;
  console.GoTo(5, 3);
  // A and B land in columns 5 and 6, and the backspace returns to column 6 without erasing, so X
  // replaces B.
  console.Write(std::string_view("AB\x08X"));  // back one column
  console.Write(std::string_view("\x07"));     // the bell shows nothing
  // The carriage return puts C in column 1. The line feed keeps the column, so D lands in column 2
  // of row 4.
  console.Write(std::string_view("\rC\nD"));
  EXPECT_EQ("C   AX", RowText(console, 3));
  EXPECT_EQ(" D", RowText(console, 4));
  console.GoTo(1, 6);
  // Backspace stops at column 1 and does not climb to the row above.
  console.Write(std::string_view("\x08\x08Y"));
  EXPECT_EQ("Y", RowText(console, 6));
}

TEST(ConsoleTest, OtherControlCodesShowTheirGlyphs) {
  Console console;
  // The length is given because the text ends in a zero byte, which a view built from the bare
  // literal would take as its end.
  console.Write(std::string_view("\x03\x09\x00", 3));
  EXPECT_EQ(3, console.cell(1, 1).ch);
  EXPECT_EQ(9, console.cell(2, 1).ch);
  EXPECT_EQ(0, console.cell(3, 1).ch);
  EXPECT_EQ(4, console.cursor_column());
}

TEST(ConsoleTest, WriteLineGoesToColumnOneOfTheNextRow) {
  Console console;
  console.GoTo(40, 7);
  console.WriteLine();
  EXPECT_EQ(1, console.cursor_column());
  EXPECT_EQ(8, console.cursor_row());
}

TEST(ConsoleTest, WritingPastColumn80ContinuesOnTheNextRow) {
  Console console;
  console.GoTo(79, 1);
  console.Write("ABC");
  EXPECT_EQ('A', console.cell(79, 1).ch);
  EXPECT_EQ('B', console.cell(80, 1).ch);
  EXPECT_EQ('C', console.cell(1, 2).ch);
  EXPECT_EQ(2, console.cursor_column());

  // Numbers wrap as text does, even between two digits.
  console.GoTo(80, 3);
  console.Write(1234);
  EXPECT_EQ('1', console.cell(80, 3).ch);
  EXPECT_EQ("234", RowText(console, 4));

  // Over two whole rows, then a control on the third.
  console.GoTo(1, 5);
  // From column 1 of row 5, 170 glyphs fill rows 5 and 6 and ten cells of row 7. The carriage
  // return then lets Y replace the first of those ten, leaving nine.
  console.Write(std::string(170, 'x') + "\rY");
  EXPECT_EQ(std::string(80, 'x'), RowText(console, 6));
  EXPECT_EQ("Y" + std::string(9, 'x'), RowText(console, 7));
  EXPECT_EQ(2, console.cursor_column());
}

TEST(ConsoleTest, MovingBelowRow25ScrollsUpInTheTextAttribute) {
  Console console;
  console.GoTo(1, 1);
  console.Write("TOP");
  console.GoTo(1, 25);
  console.Write("BOTTOM");
  // Changed after the text is written, so that only the row the scroll brings in can carry 0x0C.
  console.SetTextColour(12);
  console.WriteLine();
  EXPECT_EQ("", RowText(console, 1));
  EXPECT_EQ("BOTTOM", RowText(console, 24));
  EXPECT_EQ("", RowText(console, 25));
  EXPECT_EQ(0x0C, console.cell(1, 25).attr);
  EXPECT_EQ(25, console.cursor_row());

  console.GoTo(80, 25);
  // X is stored on row 25 and then scrolled up to row 24 by its own wrap, while the cursor stays
  // on row 25.
  console.Write("X");  // the last cell wraps and scrolls at once
  EXPECT_EQ('X', console.cell(80, 24).ch);
  EXPECT_EQ(1, console.cursor_column());
  EXPECT_EQ(25, console.cursor_row());
}

TEST(ConsoleTest, ClearsInTheTextAttribute) {
  Console console;
  console.Write("ABCDEF");
  console.GoTo(3, 1);
  console.SetTextColour(14);
  console.ClearToEndOfLine();
  EXPECT_EQ("AB", RowText(console, 1));
  // The last column shows that the clear reaches the end of the row. The text alone could not, as
  // the cells there were blank before.
  EXPECT_EQ(0x0E, console.cell(80, 1).attr);
  EXPECT_EQ(3, console.cursor_column());

  console.SetTextColour(10);
  console.ClearScreen();
  // Both opposite corners are checked for the attribute, since a blank text says nothing about the
  // colour.
  EXPECT_EQ("", RowText(console, 1));
  EXPECT_EQ(0x0A, console.cell(1, 1).attr);
  EXPECT_EQ(0x0A, console.cell(80, 25).attr);
  EXPECT_EQ(1, console.cursor_column());
  EXPECT_EQ(1, console.cursor_row());
}

TEST(ConsoleTest, ABitFiveStartLineHidesTheCursor) {
  EXPECT_TRUE((CursorShape{0x20, 0x20}.hidden()));
  // Neither 6 nor 12 has bit 5 (0x20) set, so a shape other than the default can be visible too.
  EXPECT_FALSE((CursorShape{6, 7}.hidden()));
  EXPECT_FALSE((CursorShape{12, 13}.hidden()));
}

}  // namespace
}  // namespace tarvine
