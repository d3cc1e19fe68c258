// SPDX-License-Identifier: MIT
#include "base/utf8.h"

namespace tarvine {
namespace {

// Measures and decodes one UTF-8 sequence. Utf8SequenceLength needs at least one byte and gives 0
// for an invalid or cut-off start; Utf8CodePoint checks nothing, so it must get exactly the bytes
// that were measured as valid.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::size_t Utf8SequenceLength(std::string_view bytes) {
  const auto at = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = at(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;   // the range of the second byte, narrowed where
  unsigned char high = 0xBF;  // a lead alone would allow overlong or surrogate forms
  // C0 and C1 are left out because they could only begin overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The size is tested first, so the second byte is read only if it exists.
  if (bytes.size() < length || at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(at(i))) return 0;
  }
  return length;
}

char32_t Utf8CodePoint(std::string_view sequence) {
  constexpr unsigned char kLeadBits[] = {0x7F, 0x1F, 0x0F, 0x07};
  // The mask, chosen by length, strips the length marker from the lead byte. For E2 80 90 the
  // point goes from 2 to 0x80 to 0x2010, six bits joining at each step.
  char32_t point = static_cast<unsigned char>(sequence[0]) & kLeadBits[sequence.size() - 1];
  for (std::size_t i = 1; i < sequence.size(); ++i) {
    point = (point << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3Fu);
  }
  return point;
}

}  // namespace tarvine
