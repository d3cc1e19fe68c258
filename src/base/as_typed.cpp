// SPDX-License-Identifier: MIT
#include "base/as_typed.h"

#include <cstddef>

#include "base/utf8.h"

namespace tarvine {
namespace {

// `character` must not be empty, and one longer than a byte must be valid UTF-8: after a lead of
// C2 the second byte is then at least 80, so only its upper bound is tested.
bool IsControl(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  // U+0080 to U+009F.
  return lead == 0xC2 && static_cast<unsigned char>(character[1]) <= 0x9F;
}

void AppendEscaped(std::string& out, std::string_view bytes) {
  constexpr char kHex[] = "0123456789abcdef";
  for (const char c : bytes) {
    // A plain char may be negative from 0x80 up, and its shifted value would index before kHex.
    const auto byte = static_cast<unsigned char>(c);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
  }
}

}  // namespace

std::string AsTyped(std::string_view bytes) {
  std::string out;
  while (!bytes.empty()) {
    const std::size_t length = Utf8SequenceLength(bytes);
    // A length of 0 marks an invalid sequence; taking one byte keeps the loop moving and tries the
    // next byte afresh.
    const std::string_view character = bytes.substr(0, length == 0 ? 1 : length);
    if (length == 0 || IsControl(character)) {
      AppendEscaped(out, character);
    } else {
      out += character;
    }
    bytes.remove_prefix(character.size());
  }
  return out;
}

}  // namespace tarvine
