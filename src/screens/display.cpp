// SPDX-License-Identifier: MIT
#include "screens/display.h"

#include <cstdint>

namespace tarvine {
namespace {

constexpr std::uint8_t kCursorOff = 0x20;

// The monochrome cell has 14 scan lines, the colour cell 8; the normal
// cursor is an underline of the last two.
constexpr CursorShape kMonochromeCursor = {12, 13};
constexpr CursorShape kColourCursor = {6, 7};

}  // namespace

void DetectDisplay(Program& p) { p.ColourDisplay = p.platform.VideoMode() != kMonochromeVideoMode; }

void HideCursor(Program& p) { p.console.set_cursor_shape({kCursorOff, kCursorOff}); }

void RestoreConsole(Program& p) {
  p.console.set_text_attribute(p.SavedTextAttr);
  p.console.set_cursor_shape(p.ColourDisplay ? kColourCursor : kMonochromeCursor);
}

}  // namespace tarvine
