// SPDX-License-Identifier: MIT
#include "screens/display.h"

namespace tarvine {
namespace {

constexpr std::uint8_t kCursorOff = 0x20;

// The monochrome cell has 14 scan lines, the colour cell 8.
constexpr std::uint8_t kMonochromeLastLine = 13;
constexpr std::uint8_t kColourLastLine = 7;

}  // namespace

void DetectDisplay(Program& p) {
  const bool monochrome = p.platform.VideoMode() == kMonochromeVideoMode;
  p.DisplayKind = monochrome ? 'M' : 'C';
  p.CursorStyle = kNormalCursor;
  p.ColourDisplay = !monochrome;
}

void HideCursor(Program& p) { p.console.set_cursor_shape({kCursorOff, kCursorOff}); }

void SetCursorStyle(Program& p, std::uint8_t style) {
  const std::uint8_t last = p.DisplayKind == 'M' ? kMonochromeLastLine : kColourLastLine;
  const auto first = static_cast<std::uint8_t>(style == kBlockCursor ? 0 : last - 1);
  p.console.set_cursor_shape({first, last});
}

void RestoreConsole(Program& p) {
  p.console.set_text_attribute(p.SavedTextAttr);
  SetCursorStyle(p, p.CursorStyle);
}

}  // namespace tarvine
