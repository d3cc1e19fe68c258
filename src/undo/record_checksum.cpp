// SPDX-License-Identifier: MIT
#include "undo/record_checksum.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace tarvine {
namespace {

// `count` bytes, at most eight, as one number with the first lowest and
// zeros after the last.
std::uint64_t LittleEndianWord(const char* bytes, std::size_t count) {
  // Starting from zero leaves zeros above a short rest, so "a" gives 0x61. The copy also allows
  // bytes at any alignment.
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, count);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

}  // namespace

std::uint64_t MurmurHash64A(std::string_view bytes) {
  constexpr std::uint64_t kMultiplier = 0xC6A4A7935BD1E995u;
  constexpr int kShift = 47;
  // With seed 0 only the length sets the start; empty input starts at 0 and stays there.
  std::uint64_t hash = bytes.size() * kMultiplier;
  const std::size_t whole_words = bytes.size() / 8 * 8;
  for (std::size_t i = 0; i < whole_words; i += 8) {
    std::uint64_t word = LittleEndianWord(bytes.data() + i, 8);
    word *= kMultiplier;
    word ^= word >> kShift;
    word *= kMultiplier;
    hash ^= word;
    hash *= kMultiplier;
  }
  // Nine bytes leave one for here. Without the test, the multiplication would change the hash of
  // inputs that end on a whole word.
  if (const std::size_t rest = bytes.size() - whole_words; rest != 0) {
    hash ^= LittleEndianWord(bytes.data() + whole_words, rest);
    hash *= kMultiplier;
  }
  hash ^= hash >> kShift;
  hash *= kMultiplier;
  hash ^= hash >> kShift;
  return hash;
}

std::string HashDigits(std::string_view bytes) {
  constexpr std::string_view kHexDigits = "0123456789abcdef";
  std::string digits(kHashDigits, '0');
  std::uint64_t value = MurmurHash64A(bytes);
  // Filled from the last digit back, four bits at a time, so leading zeros stay: "a" gives
  // "071717d2d36b6b11".
  for (std::size_t i = kHashDigits; i-- > 0; value >>= 4) digits[i] = kHexDigits[value & 15];
  return digits;
}

}  // namespace tarvine
