// SPDX-License-Identifier: MIT
#include "terminal/terminal_renderer.h"

#include <algorithm>

#include "base/conversions.h"
#include "terminal/cp437.h"
#include "terminal/plain_dump.h"

namespace tarvine {
namespace {

constexpr std::array<int, 8> kDosToAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr std::uint8_t kBlinkBit = 0x80;

std::string Csi(const std::string& body) { return "\x1b[" + body; }

// Without a background, a blank looks the same in every attribute.
bool LooksSame(const Cell& shown, const Cell& wanted) {
  if (shown.ch != wanted.ch) return false;
  return shown.attr == wanted.attr || wanted.ch == ' ' || wanted.ch == 0;
}

}  // namespace

std::string SgrFor(std::uint8_t attribute) {
  if (attribute == kStartAttribute) return Csi("0m");
  const int foreground = attribute & 0x0F;
  const int ansi =
      kDosToAnsi[static_cast<std::size_t>(foreground & 7)] + (foreground >= 8 ? 90 : 30);
  std::string sgr = "0;" + std::to_string(ansi);
  if ((attribute & kBlinkBit) != 0) sgr += ";5";
  return Csi(sgr + "m");
}

TerminalRenderer::TerminalRenderer(int terminal_rows) : terminal_rows_(terminal_rows) {
  for (Console::Row& row : shown_) row.fill(Cell{});
}

std::string TerminalRenderer::Render(const Console& console) {
  std::string out;
  if (draw_all_ || console.clear_count() != clear_count_) {
    clear_count_ = console.clear_count();
    Clear(out);
  }
  // The shadow runs ahead of the terminal until the frame is handed over: a
  // frame lost to a failed allocation leaves the next one to be drawn whole.
  draw_all_ = true;
  const int rows = std::min(terminal_rows_, kScreenRows);
  for (int r = 1; r <= rows; ++r) {
    Console::Row& shown = shown_[static_cast<std::size_t>(r - 1)];
    const Console::Row& wanted = console.row(r);
    for (int c = 1; c <= kScreenColumns; ++c) {
      const std::size_t i = static_cast<std::size_t>(c - 1);
      if (LooksSame(shown[i], wanted[i])) continue;
      MoveTo({c, r}, out);
      UseAttribute(wanted[i].attr, out);
      AppendGlyphUtf8(wanted[i].ch, out);
      shown[i] = wanted[i];
      // A terminal holds its cursor at the last column until the next glyph.
      cursor_ = c < kScreenColumns ? std::optional<Position>({c + 1, r}) : std::nullopt;
    }
  }
  DrawCursor(console, out);
  draw_all_ = false;
  return out;
}

void TerminalRenderer::Invalidate() { *this = TerminalRenderer(terminal_rows_); }

int TerminalRenderer::ScreenEndRow(const Console& console) {
  return std::max(console.cursor_row(), LastUsedRow(console));
}

Text<24> TerminalRenderer::Restore(const Console& console) {
  Text<24> bytes = RestoreAfterText();
  bytes.Append("\x1b[");
  bytes.Append(IntegerToText(ScreenEndRow(console)));
  bytes.Append(";1H\r\n");
  // The colours, the cursor's place and whether it shows are the user's now.
  Invalidate();
  return bytes;
}

std::string TerminalRenderer::ClearForText() { return Csi("0m") + Csi("H") + Csi("2J"); }

Text<24> TerminalRenderer::RestoreAfterText() { return "\x1b[0m\x1b[?25h"; }

void TerminalRenderer::Clear(std::string& out) {
  // Reset first, so the terminal erases in its own default colours.
  out += Csi("0m") + Csi("H") + Csi("2J");
  for (Console::Row& row : shown_) row.fill(Cell{});
  attribute_ = kStartAttribute;
  cursor_ = Position{1, 1};
}

void TerminalRenderer::MoveTo(Position target, std::string& out) {
  if (cursor_ == target) return;
  out += Csi(std::to_string(target.row) + ";" + std::to_string(target.column) + "H");
  cursor_ = target;
}

void TerminalRenderer::UseAttribute(std::uint8_t attribute, std::string& out) {
  if (attribute_ == attribute) return;
  out += SgrFor(attribute);
  attribute_ = attribute;
}

void TerminalRenderer::DrawCursor(const Console& console, std::string& out) {
  const bool visible = !console.cursor_shape().hidden();
  // A terminal a row short of the console would pin the cursor to its last
  // row, over what is drawn there; it waits where it is instead.
  if (visible && console.cursor_row() <= terminal_rows_) {
    MoveTo({console.cursor_column(), console.cursor_row()}, out);
  }
  if (cursor_visible_ == visible) return;
  out += Csi(visible ? "?25h" : "?25l");
  cursor_visible_ = visible;
}

}  // namespace tarvine
