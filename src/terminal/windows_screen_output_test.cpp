// SPDX-License-Identifier: MIT
#include "terminal/windows_screen_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/plain_dump.h"
#include "terminal/windows_handle_write.h"

namespace tarvine {
namespace {

// A console screen buffer in memory, behind the calls the output makes: a
// buffer wider and taller than its window, as a console's usually is, its
// cursor, and what was written to it as text. A call can be made to fail.
struct FakeConsole {
  static constexpr short kWidth = 120;
  static constexpr short kHeight = 300;

  bool is_console = true;
  SMALL_RECT window{0, 100, 99, 129};  // 100x30, scrolled down the buffer
  WORD attributes = 0x1F;              // bright white on blue
  CONSOLE_CURSOR_INFO cursor{25, TRUE};
  COORD position{0, 100};
  std::vector<CHAR_INFO> cells = std::vector<CHAR_INFO>(kWidth * kHeight, Blank('?', 0x00));
  std::wstring console_text;  // through WriteConsoleW, and where the cursor stood
  std::vector<COORD> console_text_at;
  std::string file_bytes;  // through WriteFile
  std::vector<SMALL_RECT> regions;  // of each WriteConsoleOutputW
  DWORD fail_writes_with = 0;

  static CHAR_INFO Blank(WCHAR c, WORD attribute) {
    CHAR_INFO cell{};
    cell.Char.UnicodeChar = c;
    cell.Attributes = attribute;
    return cell;
  }
  CHAR_INFO& At(int x, int y) { return cells[static_cast<std::size_t>(y * kWidth + x)]; }
};

FakeConsole* fake = nullptr;

BOOL WINAPI GetMode(HANDLE, LPDWORD mode) {
  *mode = 3;
  return fake->is_console ? TRUE : FALSE;
}
BOOL WINAPI GetBufferInfo(HANDLE, PCONSOLE_SCREEN_BUFFER_INFO info) {
  *info = {};
  info->dwSize = {FakeConsole::kWidth, FakeConsole::kHeight};
  info->srWindow = fake->window;
  info->wAttributes = fake->attributes;
  info->dwCursorPosition = fake->position;
  return TRUE;
}
BOOL WINAPI GetCursor(HANDLE, PCONSOLE_CURSOR_INFO cursor) {
  *cursor = fake->cursor;
  return TRUE;
}
BOOL WINAPI SetCursor(HANDLE, const CONSOLE_CURSOR_INFO* cursor) {
  fake->cursor = *cursor;
  return TRUE;
}
BOOL WINAPI SetPosition(HANDLE, COORD at) {
  fake->position = at;
  return TRUE;
}
BOOL WINAPI WriteOutput(HANDLE, const CHAR_INFO* cells, COORD size, COORD from, PSMALL_RECT region) {
  if (fake->fail_writes_with != 0) {
    SetLastError(fake->fail_writes_with);
    return FALSE;
  }
  fake->regions.push_back(*region);
  for (int y = region->Top; y <= region->Bottom; ++y) {
    for (int x = region->Left; x <= region->Right; ++x) {
      const int source = (from.Y + y - region->Top) * size.X + from.X + x - region->Left;
      fake->At(x, y) = cells[source];
    }
  }
  return TRUE;
}
BOOL WINAPI FillCharacters(HANDLE, WCHAR c, DWORD length, COORD at, LPDWORD done) {
  for (DWORD i = 0; i < length; ++i) fake->At(at.X + static_cast<int>(i), at.Y).Char.UnicodeChar = c;
  *done = length;
  return TRUE;
}
BOOL WINAPI FillAttributes(HANDLE, WORD attribute, DWORD length, COORD at, LPDWORD done) {
  for (DWORD i = 0; i < length; ++i) fake->At(at.X + static_cast<int>(i), at.Y).Attributes = attribute;
  *done = length;
  return TRUE;
}
BOOL WINAPI WriteConsoleText(HANDLE, const VOID* text, DWORD length, LPDWORD written, LPVOID) {
  if (fake->fail_writes_with != 0) {
    SetLastError(fake->fail_writes_with);
    return FALSE;
  }
  fake->console_text.append(static_cast<const wchar_t*>(text), length);
  fake->console_text_at.push_back(fake->position);
  *written = length;
  return TRUE;
}
BOOL WINAPI WriteBytes(HANDLE, LPCVOID bytes, DWORD length, LPDWORD written, LPOVERLAPPED) {
  if (fake->fail_writes_with != 0) {
    SetLastError(fake->fail_writes_with);
    return FALSE;
  }
  // A pipe takes a little at a time.
  const DWORD taken = length < 1000 ? length : 1000;
  fake->file_bytes.append(static_cast<const char*>(bytes), taken);
  *written = taken;
  return TRUE;
}

constexpr ConsoleCalls kFakeCalls{GetMode,        GetBufferInfo, GetCursor,
                                  SetCursor,      SetPosition,   WriteOutput,
                                  FillCharacters, FillAttributes, WriteConsoleText,
                                  WriteBytes};

class WindowsScreenOutputTest : public testing::Test {
 protected:
  WindowsScreenOutputTest() { fake = &console_; }
  ~WindowsScreenOutputTest() override { fake = nullptr; }

  std::unique_ptr<WindowsScreenOutput> Output() {
    return WindowsOutputFor(screen_, nullptr, kFakeCalls);
  }
  // The cell of the window at 1-based `column` and `row`.
  CHAR_INFO& Shown(int column, int row) {
    return console_.At(console_.window.Left + column - 1, console_.window.Top + row - 1);
  }

  FakeConsole console_;
  Console screen_;
};

// The colour bits of a DOS attribute are the console's; what differs is
// the blink bit, and the background and start colours that are the
// console's own.
TEST(ConsoleAttributeTest, ShowsTheDosColoursInTheConsolesOwn) {
  struct Case {
    const char* name;
    std::uint8_t dos;
    WORD start;
    WORD expected;
  };
  const Case cases[] = {
      {"start attribute on a black console", 0x07, 0x07, 0x07},
      {"start attribute takes the console's start colours", 0x07, 0x1F, 0x1F},
      {"black background is the console's", 0x0E, 0x1F, 0x1E},
      {"bright foreground on black", 0x0C, 0x07, 0x0C},
      {"a background of the screen's own stays", 0x4F, 0x1F, 0x4F},
      {"blinking shows steady", 0x8D, 0x07, 0x0D},
      {"blinking on a coloured console", 0x8D, 0x1F, 0x1D},
      {"the console's grid and reverse bits are left out", 0x07, 0xC007, 0x07},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, ConsoleAttributeFor(c.dos, c.start)) << "case " << c.name;
  }
}

// The final screen lands at the window's top left, each cell the glyph of
// code page 437 in the console's attribute, the rest of the window blank;
// then the cursor is as it was, at the start of the row below the screen.
TEST_F(WindowsScreenOutputTest, DrawsTheScreenInTheWindowAndGivesTheCursorBack) {
  auto output = Output();
  screen_.GoTo(1, 1);
  screen_.SetTextColour(12);
  screen_.Write("\x03 A");
  screen_.GoTo(80, 3);
  screen_.SetTextColour(0x8E);
  screen_.Write('\xDA');
  screen_.set_cursor_shape({0x20, 0});
  screen_.GoTo(1, 4);
  output->Finish();

  EXPECT_EQ(L'\u2665', Shown(1, 1).Char.UnicodeChar);
  EXPECT_EQ(0x1C, Shown(1, 1).Attributes);
  EXPECT_EQ(L'A', Shown(3, 1).Char.UnicodeChar);
  EXPECT_EQ(L'\u250C', Shown(80, 3).Char.UnicodeChar);
  EXPECT_EQ(0x1E, Shown(80, 3).Attributes);
  EXPECT_EQ(L' ', Shown(2, 2).Char.UnicodeChar);
  EXPECT_EQ(0x1F, Shown(2, 2).Attributes);
  // Beyond the screen's 80 columns and 25 rows, the window is cleared.
  EXPECT_EQ(L' ', Shown(100, 30).Char.UnicodeChar);
  EXPECT_EQ(0x1F, Shown(100, 30).Attributes);
  // Outside the window, nothing is touched.
  EXPECT_EQ(L'?', console_.At(0, 99).Char.UnicodeChar);

  EXPECT_EQ(25u, console_.cursor.dwSize);
  EXPECT_EQ(TRUE, console_.cursor.bVisible);
  EXPECT_EQ(L"\r\n", console_.console_text);
  ASSERT_EQ(1u, console_.console_text_at.size());
  EXPECT_EQ(0, console_.console_text_at[0].X);
  EXPECT_EQ(100 + 4 - 1, console_.console_text_at[0].Y);
  EXPECT_TRUE(output->status().shown_live);
  EXPECT_EQ(4, output->status().screen_end_row);
}

// The cursor hides while the screen's does, and every way out gives it
// back: the end, and an exception that destroys the output unfinished.
TEST_F(WindowsScreenOutputTest, HidesTheCursorAndGivesItBackOnEveryWayOut) {
  for (const bool finished : {true, false}) {
    console_.cursor = {40, TRUE};
    console_.console_text.clear();
    {
      auto output = Output();
      screen_.set_cursor_shape({0x20, 0});
      screen_.Write('X');
      EXPECT_EQ(FALSE, console_.cursor.bVisible) << "finished " << finished;
      if (finished) output->Finish();
    }
    EXPECT_EQ(TRUE, console_.cursor.bVisible) << "finished " << finished;
    EXPECT_EQ(40u, console_.cursor.dwSize) << "finished " << finished;
    EXPECT_EQ(L"\r\n", console_.console_text) << "finished " << finished;
  }
}

// While the run goes on, a frame writes only the rows that changed.
TEST_F(WindowsScreenOutputTest, WritesOnlyTheRowsThatChanged) {
  auto output = Output();
  screen_.Write('A');
  ASSERT_EQ(1u, console_.regions.size());
  EXPECT_EQ(100, console_.regions[0].Top);
  EXPECT_EQ(124, console_.regions[0].Bottom);
  screen_.GoTo(5, 7);
  Sleep(50);  // past the shortest time between two frames
  screen_.Write('B');
  ASSERT_EQ(2u, console_.regions.size());
  EXPECT_EQ(106, console_.regions[1].Top);
  EXPECT_EQ(106, console_.regions[1].Bottom);
  EXPECT_EQ(0, console_.regions[1].Left);
  EXPECT_EQ(79, console_.regions[1].Right);
}

// Standard output that is no console, or a console whose window cannot
// show the screen, gets the plain dump: the bytes Linux writes, or the
// same text in UTF-16 for the console.
TEST_F(WindowsScreenOutputTest, WritesThePlainDumpWhereTheScreenCannotShow) {
  std::string text;
  for (int row = 1; row <= 20; ++row) text += "Row of text with a heart \x03 and more words\r\n";
  screen_.Write(text);
  const std::string dump = PlainDump(screen_);

  console_.is_console = false;
  Output()->Finish();
  EXPECT_EQ(dump, console_.file_bytes);

  console_.is_console = true;
  console_.window = {0, 0, 78, 29};  // 79 columns
  Output()->Finish();
  EXPECT_NE(std::wstring::npos, console_.console_text.find(L"heart \u2665 and more words\n"));
  EXPECT_EQ(std::wstring::npos, console_.console_text.find(L'\r'));
  console_.console_text.clear();
  console_.window = {0, 0, 79, 22};  // 23 rows
  Output()->Finish();
  EXPECT_NE(std::wstring::npos, console_.console_text.find(L"heart \u2665"));
}

// A write that fails tells the system's error; a reader that has gone
// away is no failure.
TEST_F(WindowsScreenOutputTest, TellsWhyTheScreenCouldNotBeWritten) {
  struct Case {
    const char* name;
    bool is_console;
    DWORD error;
    DWORD expected;
  };
  const Case cases[] = {
      {"full disk", false, ERROR_DISK_FULL, ERROR_DISK_FULL},
      {"reader gone", false, ERROR_NO_DATA, 0},
      {"pipe broken", false, ERROR_BROKEN_PIPE, 0},
      {"pipe not connected", false, ERROR_PIPE_NOT_CONNECTED, 0},
      {"console gone", true, ERROR_INVALID_HANDLE, ERROR_INVALID_HANDLE},
  };
  screen_.Write("text");
  for (const Case& c : cases) {
    console_.is_console = c.is_console;
    console_.fail_writes_with = c.error;
    auto output = Output();
    output->Finish();
    EXPECT_EQ(static_cast<int>(c.expected), output->status().error) << "case " << c.name;
  }
}

// The lines after the screen go to a console as UTF-16, to anything else
// as the bytes they are.
TEST_F(WindowsScreenOutputTest, WritesLinesToAConsoleAsUtf16) {
  const std::string line = "tarvine: read \u2010\u2010dry-run as --dry-run\n";
  EXPECT_EQ(0u, WriteToHandle(nullptr, line, kFakeCalls).error);
  EXPECT_EQ(L"tarvine: read \u2010\u2010dry-run as --dry-run\n", console_.console_text);
  console_.is_console = false;
  EXPECT_EQ(0u, WriteToHandle(nullptr, line, kFakeCalls).error);
  EXPECT_EQ(line, console_.file_bytes);
}

}  // namespace
}  // namespace tarvine
