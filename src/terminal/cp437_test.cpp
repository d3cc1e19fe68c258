// SPDX-License-Identifier: MIT
#include "terminal/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvine {
namespace {

// Printable ASCII passes as it is; every other byte, the ends of that range
// included, becomes the glyph the PC's screen shows for it.
TEST(Cp437Test, TextBecomesTheGlyphsTheScreenShows) {
  const struct {
    std::string text;
    std::string glyphs;
  } cases[] = {
      {"", ""},
      {"A.TXT -> XA.TXT", "A.TXT -> XA.TXT"},
      {" ~", " ~"},
      {"A\x7F", "A\u2302"},
      {std::string("\0\x01", 2), " \u263A"},
      {"\x1FZ", "\u25BCZ"},
      {"caf\x82", "caf\u00E9"},
      {"\xDB\xFF", "\u2588\u00A0"},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const char byte : c.text) AppendGlyphUtf8(static_cast<std::uint8_t>(byte), shown);
    EXPECT_EQ(c.glyphs, shown) << "case " << c.glyphs;
  }
}

}  // namespace
}  // namespace tarvine
