// SPDX-License-Identifier: MIT
// The glyphs of code page 437 as the IBM PC screen shows them, so that
// control codes in cells (such as the heart of code 3) still draw a glyph.
#ifndef TARVINE_TERMINAL_CP437_H_
#define TARVINE_TERMINAL_CP437_H_

#include <cstdint>
#include <string>

namespace tarvine {

// The Unicode code point of the glyph that shows byte `code`.
char32_t Cp437Glyph(std::uint8_t code);

// Appends the glyph of `code` to `out` as UTF-8.
void AppendGlyphUtf8(std::uint8_t code, std::string& out);

}  // namespace tarvine

#endif  // TARVINE_TERMINAL_CP437_H_
