// SPDX-License-Identifier: MIT
#include "terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/terminal_model.h"

namespace tarvine {
namespace {

using testing::FirstDifference;
using testing::TerminalModel;

// The bytes TerminalRenderer::Clear writes: reset, home, erase. A frame that starts with them was
// drawn whole; one without them builds on what the terminal already shows.
constexpr std::string_view kClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kHideCursor = "\x1b[?25l";

// A renderer that has already drawn a cleared console with a hidden cursor.
struct RendererTest : ::testing::Test {
  RendererTest() {
    console.set_cursor_shape({0x20, 0x20});
    console.ClearScreen();
    // Taking the whole first frame here lets each test expect only the differences that follow. It
    // leaves the renderer tracking the cursor at column 1 of row 1, the start-up attribute and a
    // hidden cursor.
    EXPECT_EQ(std::string(kClear) + std::string(kHideCursor), renderer.Render(console));
  }
  Console console;
  TerminalRenderer renderer{25};
};

TEST(SgrTest, MapsDosColoursToAnsiColours) {
  struct Case {
    std::uint8_t attribute;
    std::string_view sgr;
  };
  // For 0x8C the foreground is 12: its low three bits, 4, map to ANSI 1, the bright bit makes the
  // base 90, giving 91, and bit 0x80 adds ";5". 0x87 differs from the start-up attribute 0x07 only
  // by blink, so it names its colour, 37, in place of the bare reset.
  const Case cases[] =
      {
          {0x07, "\x1b[0m"},    {0x00, "\x1b[0;30m"},   {0x01, "\x1b[0;34m"},
          {0x02, "\x1b[0;32m"}, {0x03, "\x1b[0;36m"},   {0x04, "\x1b[0;31m"},
          {0x05, "\x1b[0;35m"}, {0x06, "\x1b[0;33m"},   {0x08, "\x1b[0;90m"},
          {0x09, "\x1b[0;94m"}, {0x0A, "\x1b[0;92m"},   {0x0B, "\x1b[0;96m"},
          {0x0C, "\x1b[0;91m"}, {0x0D, "\x1b[0;95m"},   {0x0E, "\x1b[0;93m"},
          {0x0F, "\x1b[0;97m"}, {0x8C, "\x1b[0;91;5m"}, {0x87, "\x1b[0;37;5m"},
          {0x1F, "\x1b[0;97m"},  // the background is never set
      };
  for (const Case& c : cases) {
    EXPECT_EQ(c.sgr, SgrFor(c.attribute)) << "case attribute " << int{c.attribute};
  }
}

TEST_F(RendererTest, SendsNothingWhenNothingChanged) { EXPECT_EQ("", renderer.Render(console)); }

TEST_F(RendererTest, SendsOnlyTheCellsThatChanged) {
  console.GoTo(46, 2);
  console.Write("12");
  EXPECT_EQ("\x1b[2;46H12", renderer.Render(console));
  console.GoTo(46, 2);
  console.Write("13");  // the 1 is still shown
  // The first frame left the terminal's cursor at column 48, so going back to column 47 takes a
  // move. The attribute is unchanged, so no SGR goes with it.
  EXPECT_EQ("\x1b[2;47H3", renderer.Render(console));
}

TEST_F(RendererTest, SendsAnSgrOnlyWhenTheAttributeChanges) {
  console.GoTo(1, 1);
  console.SetTextColour(14);
  console.Write("AB");
  console.SetTextColour(12);
  console.Write("C");
  // Colour 7 brings back the start-up attribute, which SgrFor sends as a plain reset, not as 37.
  console.SetTextColour(7);
  console.Write("D");
  // The terminal's cursor is already home after the clear.
  EXPECT_EQ("\x1b[0;93mAB\x1b[0;91mC\x1b[0mD", renderer.Render(console));
  console.GoTo(1, 3);
  console.SetTextColour(12);
  console.Write("E");
  EXPECT_EQ("\x1b[3;1H\x1b[0;91mE", renderer.Render(console));
}

TEST_F(RendererTest, BlanksLookTheSameInEveryColour) {
  console.SetTextColour(14);
  console.GoTo(1, 3);
  console.ClearToEndOfLine();
  EXPECT_EQ("", renderer.Render(console));
}

TEST_F(RendererTest, SendsGlyphsAsUtf8) {
  console.GoTo(27, 7);
  console.Write(std::string_view("\x03\xb3\xc4"));
  // Each glyph takes three bytes in UTF-8 but one column on the screen, so a single move serves
  // all three.
  EXPECT_EQ("\x1b[7;27H\u2665\u2502\u2500", renderer.Render(console));
}

TEST_F(RendererTest, MovesAfterTheLastColumnBecauseTheTerminalHoldsItsCursorThere) {
  console.GoTo(80, 1);
  console.Write("AB");
  // The renderer forgets the cursor's place after column 80, so B gets an explicit move even
  // though it is the next cell in order. Counting on the terminal to wrap by itself would tie the
  // output to its wrap mode.
  EXPECT_EQ("\x1b[1;80HA\x1b[2;1HB", renderer.Render(console));
}

TEST_F(RendererTest, ClearScreenClearsTheTerminalAndRedrawsWhatFollows) {
  console.GoTo(5, 5);
  console.Write("OLD");
  // This frame puts OLD into the renderer's shadow; without it there would be nothing stale for
  // the clear to remove.
  renderer.Render(console);
  console.ClearScreen();
  console.GoTo(1, 1);
  console.Write("NEW");
  // The changed clear count empties the shadow along with the terminal, so OLD needs no blanks
  // written over it. Cursor visibility survives a clear, hence no second hide sequence.
  EXPECT_EQ(std::string(kClear) + "NEW", renderer.Render(console));
}

TEST_F(RendererTest, ShowsTheCursorAtTheConsolesCursorWhenItsShapeIsNormal) {
  console.set_cursor_shape({6, 7});
  console.GoTo(1, 9);
  // The move comes before the show, so the cursor does not appear at its old place first.
  EXPECT_EQ("\x1b[9;1H\x1b[?25h", renderer.Render(console));
  console.set_cursor_shape({0x20, 0x20});
  EXPECT_EQ("\x1b[?25l", renderer.Render(console));
}

TEST(TerminalRendererTest, DrawsNoRowBelowTheTerminal) {
  Console console;
  TerminalRenderer renderer(24);
  console.set_cursor_shape({0x20, 0x20});
  console.ClearScreen();
  console.GoTo(1, 24);
  console.Write("SEEN");
  console.GoTo(1, 25);
  console.Write("LOST");
  // Row 25 is not even compared: a move there would be held at row 24 and LOST would overwrite
  // SEEN.
  EXPECT_EQ(std::string(kClear) + "\x1b[24;1HSEEN" + std::string(kHideCursor),
            renderer.Render(console));
}

TEST(TerminalRendererTest, RestoreLeavesTheShellPromptBelowTheScreen) {
  struct Case {
    std::string_view name;
    int cursor_row;
    int last_text_row;
    std::string_view restore;
  };
  // The row is the larger of the cursor's and the last used one: 4 and 9 give 9, 12 and 9 give 12.
  // On row 24 of a 24-row terminal the line feed scrolls, which still frees a row for the prompt.
  const Case cases[] = {
      {"an end: the cursor on the screen's last row", 9, 9, "\x1b[0m\x1b[?25h\x1b[9;1H\r\n"},
      {"an end on the terminal's last row", 24, 24, "\x1b[0m\x1b[?25h\x1b[24;1H\r\n"},
      {"the cursor below the screen", 12, 9, "\x1b[0m\x1b[?25h\x1b[12;1H\r\n"},
      {"mid-run: the cursor at a count inside the screen", 4, 9, "\x1b[0m\x1b[?25h\x1b[9;1H\r\n"},
  };
  for (const Case& c : cases) {
    Console console;
    console.GoTo(18, c.last_text_row);
    console.Write("END");
    console.GoTo(46, c.cursor_row);
    TerminalRenderer renderer(24);
    EXPECT_EQ(c.restore, renderer.Restore(console).view()) << "case " << c.name;
  }
}

// Bytes the renderer did not send: the terminal's echo of a key, another
// program's colours and text, a shown cursor.
constexpr std::string_view kForeignBytes = "^Z\x1b[0;31m\x1b[12;40Hstopped\x1b[25;1H$ \x1b[?25h";

TEST(TerminalRendererTest, DrawsTheWholeConsoleWhereItCannotKnowWhatTheTerminalShows) {
  struct Case {
    std::string_view name;
    void (*before)(TerminalRenderer&, const Console&, TerminalModel&);
  };
  const Case cases[] = {
      {"a new renderer", [](TerminalRenderer&, const Console&, TerminalModel&) {}},
      {"invalidated",
       [](TerminalRenderer& renderer, const Console& console, TerminalModel& terminal) {
         // Drawing first makes the shadow match the console, so without the Invalidate the next
         // frame would be empty.
         terminal.Feed(renderer.Render(console));
         renderer.Invalidate();
       }},
      {"after giving the terminal back",
       [](TerminalRenderer& renderer, const Console& console, TerminalModel& terminal) {
         terminal.Feed(renderer.Render(console));
         // Restore invalidates the renderer itself, so this case needs no separate call.
         terminal.Feed(renderer.Restore(console));
       }},
  };
  for (const Case& c : cases) {
    // Never cleared: only the renderer knows the terminal must be.
    Console console;
    console.set_cursor_shape({0x20, 0x20});
    console.GoTo(30, 4);
    console.SetTextColour(15);
    console.Write("Renaming Files: ");
    console.SetTextColour(14);
    console.Write("1500");
    TerminalRenderer renderer(kScreenRows);
    TerminalModel terminal;
    c.before(renderer, console, terminal);
    // Fed after the case's own step, so the terminal differs from the shadow in text, colour,
    // cursor place and cursor visibility at once.
    terminal.Feed(kForeignBytes);
    const std::string frame = renderer.Render(console);
    terminal.Feed(frame);
    EXPECT_EQ("", FirstDifference(terminal, console, kScreenRows)) << "case " << c.name;
    EXPECT_TRUE(frame.starts_with(kClear)) << "case " << c.name;
    // The foreign bytes showed the cursor, so the hide must be sent again even where an earlier
    // frame sent it; a remembered visibility would suppress it.
    EXPECT_TRUE(frame.ends_with(kHideCursor)) << "case " << c.name;
  }
}

}  // namespace
}  // namespace tarvine
