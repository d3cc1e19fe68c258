// SPDX-License-Identifier: MIT
// The console is drawn from a shadow of the cells it was last sent: a frame
// writes the band of rows from the first that differs to the last, in one
// WriteConsoleOutputW, so a count that changes costs one row.
#include "terminal/windows_screen_output.h"

#include <algorithm>
#include <vector>

#include "terminal/cp437.h"
#include "terminal/live_screen.h"
#include "terminal/plain_dump.h"
#include "terminal/signals.h"
#include "terminal/terminal_renderer.h"
#include "terminal/windows_handle_write.h"

namespace tarvine {
namespace {

constexpr WORD kColourBits = 0xFF;

bool SameCoord(COORD a, COORD b) { return a.X == b.X && a.Y == b.Y; }

}  // namespace

WORD ConsoleAttributeFor(std::uint8_t attribute, WORD start) {
  if (attribute == kStartAttribute) return start & kColourBits;
  const WORD foreground = attribute & 0x0F;
  const WORD background = attribute & 0x70;
  return foreground | (background == 0 ? (start & 0xF0) : background);
}

ConsoleOutput::ConsoleOutput(Console& console, HANDLE handle,
                             const CONSOLE_SCREEN_BUFFER_INFO& buffer,
                             const CONSOLE_CURSOR_INFO& cursor, const ConsoleCalls& calls)
    : console_(console),
      handle_(handle),
      calls_(calls),
      start_attribute_(buffer.wAttributes),
      start_cursor_(cursor),
      origin_{buffer.srWindow.Left, buffer.srWindow.Top},
      window_columns_(static_cast<short>(buffer.srWindow.Right - buffer.srWindow.Left + 1)),
      window_rows_(static_cast<short>(buffer.srWindow.Bottom - buffer.srWindow.Top + 1)),
      rows_(std::min<int>(window_rows_, kScreenRows)) {
  console_.set_observer(this);
}

ConsoleOutput::~ConsoleOutput() {
  if (owes_give_back_) GiveBack();
  console_.set_observer(nullptr);
}

void ConsoleOutput::ConsoleChanged() {
  // The run is ending: the last screen is Finish's to draw.
  if (PendingStopSignal() != 0) return;
  const auto now = std::chrono::steady_clock::now();
  if (cleared_ && now - last_draw_ < kFlushInterval) return;
  last_draw_ = now;
  Draw(false);
}

void ConsoleOutput::Finish() {
  Draw(true);
  GiveBack();
  status_.shown_live = true;
  status_.screen_end_row = TerminalRenderer::ScreenEndRow(console_);
}

bool ConsoleOutput::Draw(bool whole) {
  owes_give_back_ = true;
  if (!cleared_) {
    if (!ClearWindow()) return false;
    cleared_ = true;
  }
  whole = whole || draw_all_;
  draw_all_ = false;
  int first = 0;
  int last = 0;
  for (int r = 1; r <= rows_; ++r) {
    if (!whole && console_.row(r) == shown_[static_cast<std::size_t>(r - 1)]) continue;
    if (first == 0) first = r;
    last = r;
  }
  if (first != 0 && !DrawRows(first, last)) return false;
  return DrawCursor();
}

bool ConsoleOutput::DrawRows(int first, int last) {
  std::vector<CHAR_INFO> cells;
  cells.reserve(static_cast<std::size_t>((last - first + 1) * kScreenColumns));
  for (int r = first; r <= last; ++r) {
    for (const Cell& cell : console_.row(r)) {
      CHAR_INFO shown{};
      shown.Char.UnicodeChar = static_cast<WCHAR>(Cp437Glyph(cell.ch));
      shown.Attributes = ConsoleAttributeFor(cell.attr, start_attribute_);
      cells.push_back(shown);
    }
  }
  const COORD size{static_cast<SHORT>(kScreenColumns), static_cast<SHORT>(last - first + 1)};
  const COORD from{0, 0};
  const COORD top_left = At(1, first);
  const COORD bottom_right = At(kScreenColumns, last);
  SMALL_RECT region{top_left.X, top_left.Y, bottom_right.X, bottom_right.Y};
  if (!calls_.write_output(handle_, cells.data(), size, from, &region)) {
    // What the console shows now is not known: the next frame is whole.
    draw_all_ = true;
    return Failed();
  }
  for (int r = first; r <= last; ++r) shown_[static_cast<std::size_t>(r - 1)] = console_.row(r);
  return true;
}

bool ConsoleOutput::DrawCursor() {
  const bool visible = !console_.cursor_shape().hidden() && console_.cursor_row() <= rows_;
  if (visible) {
    const COORD at = At(console_.cursor_column(), console_.cursor_row());
    if (!cursor_at_ || !SameCoord(*cursor_at_, at)) {
      if (!calls_.set_cursor_position(handle_, at)) return Failed();
      cursor_at_ = at;
    }
  }
  if (cursor_visible_ == visible) return true;
  CONSOLE_CURSOR_INFO cursor = start_cursor_;
  cursor.bVisible = visible ? TRUE : FALSE;
  if (!calls_.set_cursor_info(handle_, &cursor)) return Failed();
  cursor_visible_ = visible;
  return true;
}

bool ConsoleOutput::ClearWindow() {
  DWORD done = 0;
  // A fill runs on from the end of a buffer row into the next, so each row
  // of the window is filled alone: the columns beside a window narrower
  // than the buffer stay as they are.
  for (short r = 0; r < window_rows_; ++r) {
    const COORD from{origin_.X, static_cast<SHORT>(origin_.Y + r)};
    const auto width = static_cast<DWORD>(window_columns_);
    if (!calls_.fill_characters(handle_, L' ', width, from, &done) ||
        !calls_.fill_attributes(handle_, start_attribute_ & kColourBits, width, from, &done)) {
      return Failed();
    }
  }
  return true;
}

void ConsoleOutput::GiveBack() {
  owes_give_back_ = false;
  calls_.set_cursor_info(handle_, &start_cursor_);
  // As on a terminal: the shell's prompt starts below the screen, and a
  // screen that ends on the window's last row scrolls up to make room.
  const COORD end = At(1, TerminalRenderer::ScreenEndRow(console_));
  DWORD written = 0;
  if (calls_.set_cursor_position(handle_, end)) {
    calls_.write_console(handle_, L"\r\n", 2, &written, nullptr);
  }
  cursor_visible_.reset();
  cursor_at_.reset();
}

COORD ConsoleOutput::At(int column, int row) const {
  return {static_cast<SHORT>(origin_.X + column - 1), static_cast<SHORT>(origin_.Y + row - 1)};
}

bool ConsoleOutput::Failed() {
  if (status_.error == 0) status_.error = static_cast<int>(GetLastError());
  return false;
}

void PlainHandleOutput::Finish() {
  const HandleWritten written = WriteToHandle(handle_, PlainDump(console_), calls_);
  status_.error = static_cast<int>(written.error);
  if (written.cut) status_.cut_by_signal = PendingStopSignal();
}

std::unique_ptr<WindowsScreenOutput> WindowsOutputFor(Console& console, HANDLE handle,
                                                      const ConsoleCalls& calls) {
  DWORD mode = 0;
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  CONSOLE_CURSOR_INFO cursor{};
  if (calls.get_console_mode(handle, &mode) && calls.get_screen_buffer_info(handle, &buffer) &&
      calls.get_cursor_info(handle, &cursor) &&
      buffer.srWindow.Right - buffer.srWindow.Left + 1 >= kMinimumTerminalColumns &&
      buffer.srWindow.Bottom - buffer.srWindow.Top + 1 >= kMinimumTerminalRows) {
    return std::make_unique<ConsoleOutput>(console, handle, buffer, cursor, calls);
  }
  return std::make_unique<PlainHandleOutput>(console, handle, calls);
}

}  // namespace tarvine
