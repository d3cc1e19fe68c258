// SPDX-License-Identifier: MIT
// The glyphs of code page 437 as the IBM PC screen shows them, so that
// control codes in cells (such as the heart of code 3) still draw a glyph.
#ifndef TARVINE_PLATFORM_CP437_H_
#define TARVINE_PLATFORM_CP437_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvine {

// The Unicode code point of the glyph that shows byte `code`.
char32_t Cp437Glyph(std::uint8_t code);

// Appends the glyph of `code` to `out` as UTF-8.
void AppendGlyphUtf8(std::uint8_t code, std::string& out);

// `text` as the screen shows it, each byte as its glyph in UTF-8: printable
// ASCII as it is, and never a control byte.
std::string GlyphsUtf8(std::string_view text);

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_CP437_H_
