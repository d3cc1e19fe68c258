// SPDX-License-Identifier: MIT
// Bounded texts: every text of the program has a fixed capacity of 1 to 255
// characters. Assigning a longer text keeps its first `Capacity` characters
// and drops the rest without notice; a concatenation is built in a text of
// capacity 255. Characters are bytes shown in code page 437 and compare as
// unsigned bytes; positions count from 1.
#ifndef TARVINE_BASE_TEXT_H_
#define TARVINE_BASE_TEXT_H_

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace tarvine {

inline constexpr std::size_t kLongTextCapacity = 255;

// Copies `count` bytes, at most 16, in two moves of a word or a half-word
// that overlap as the count has it, or byte by byte below four: a name is
// copied for every match and every rename, and a call to memcpy costs more
// than the copy.
inline void CopyShort(const char* from, std::size_t count, char* to) {
  if (count >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + count - 8, from + count - 8, 8);
  } else if (count >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + count - 4, from + count - 4, 4);
  } else if (count > 0) {
    to[0] = from[0];
    to[count / 2] = from[count / 2];
    to[count - 1] = from[count - 1];
  }
}

template <std::size_t Capacity>
class Text {
  static_assert(Capacity >= 1 && Capacity <= kLongTextCapacity);

 public:
  constexpr Text() {
    if constexpr (kZeroedPastEnd) chars_.fill('\0');
  }
  // Implicit on purpose: assigning any text to a bounded one is the cut.
  constexpr Text(std::string_view text)  // NOLINT(google-explicit-constructor)
      : length_(static_cast<std::uint8_t>(std::min(text.size(), Capacity))) {
    if constexpr (kZeroedPastEnd) {
      chars_.fill('\0');
      if (!std::is_constant_evaluated()) {
        CopyShort(text.data(), length_, chars_.data());
        return;
      }
    }
    std::copy_n(text.begin(), length_, chars_.begin());
  }
  Text(const std::string& text)  // NOLINT(google-explicit-constructor)
      : Text(std::string_view(text)) {}
  constexpr Text(const char* text)  // NOLINT(google-explicit-constructor)
      : Text(std::string_view(text)) {}
  template <std::size_t Other>
  constexpr Text(const Text<Other>& other)  // NOLINT(google-explicit-constructor)
      : Text(other.view()) {}

  // A text of 8 to 16 characters at most, such as a name, holds zeros past
  // its end, so that two compare a word at a time: the sort compares
  // thousands of names. The rest of any other text is left as it is rather
  // than zeroed for every temporary, as only its first length() characters
  // are ever read.
  static constexpr bool kZeroedPastEnd = Capacity >= 8 && Capacity <= 16;

  static constexpr std::size_t capacity() { return Capacity; }
  constexpr std::size_t length() const { return length_; }
  constexpr bool empty() const { return length_ == 0; }
  constexpr std::string_view view() const { return {chars_.data(), length_}; }
  constexpr operator std::string_view() const {  // NOLINT(google-explicit-constructor)
    return view();
  }

  // The character at 1-based `position`, which must lie within the text.
  constexpr char at(std::size_t position) const { return chars_[position - 1]; }
  constexpr void set(std::size_t position, char c) { chars_[position - 1] = c; }

  // Appends what still fits; the same as concatenating and assigning back.
  constexpr void Append(std::string_view text) {
    const std::size_t room = Capacity - length_;
    const std::size_t taken = std::min(text.size(), room);
    std::copy_n(text.begin(), taken, chars_.begin() + length_);
    length_ = static_cast<std::uint8_t>(length_ + taken);
  }

 private:
  std::array<char, Capacity> chars_;
  std::uint8_t length_ = 0;
};

using LongText = Text<kLongTextCapacity>;

// Equality is exact (case matters); ordering compares unsigned bytes over
// the shorter length, and a text sorts after every text that begins it.
template <std::size_t A, std::size_t B>
constexpr bool operator==(const Text<A>& a, const Text<B>& b) {
  if constexpr (A == B && Text<A>::kZeroedPastEnd) {
    // Compared whole, zeros and all, in a few words.
    if (!std::is_constant_evaluated()) {
      return a.length() == b.length() && std::memcmp(a.view().data(), b.view().data(), A) == 0;
    }
  }
  return a.view() == b.view();
}
template <std::size_t A>
constexpr bool operator==(const Text<A>& a, std::string_view b) {
  return a.view() == b;
}
namespace text_internal {

// `count` characters from `chars` on, at most eight, as one number with the
// first highest and zeros after the last.
inline std::uint64_t BigEndianWord(const char* chars, std::size_t count) {
  std::uint64_t word = 0;
  std::memcpy(&word, chars, count);
  if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
  return word;
}

}  // namespace text_internal

template <std::size_t A, std::size_t B>
constexpr std::strong_ordering operator<=>(const Text<A>& a, const Text<B>& b) {
  // Zeros past both ends order two texts as their characters do, up to the
  // length of the shorter, and then the shorter first.
  if constexpr (A == B && Text<A>::kZeroedPastEnd) {
    if (!std::is_constant_evaluated()) {
      using text_internal::BigEndianWord;
      const char* x = a.view().data();
      const char* y = b.view().data();
      if (const auto order = BigEndianWord(x, 8) <=> BigEndianWord(y, 8); order != 0) return order;
      if (const auto order = BigEndianWord(x + 8, A - 8) <=> BigEndianWord(y + 8, A - 8);
          order != 0) {
        return order;
      }
      return a.length() <=> b.length();
    }
  }
  // A plain loop: the sort compares short names, where a call to memcmp
  // costs more than the comparison.
  const std::size_t shorter = std::min(a.length(), b.length());
  for (std::size_t i = 1; i <= shorter; ++i) {
    const auto x = static_cast<unsigned char>(a.at(i));
    const auto y = static_cast<unsigned char>(b.at(i));
    if (x != y) return x <=> y;
  }
  return a.length() <=> b.length();
}

template <std::size_t A, std::size_t B>
constexpr LongText operator+(const Text<A>& a, const Text<B>& b) {
  LongText joined = a;
  joined.Append(b);
  return joined;
}
template <std::size_t A>
constexpr LongText operator+(const Text<A>& a, std::string_view b) {
  LongText joined = a;
  joined.Append(b);
  return joined;
}
template <std::size_t B>
constexpr LongText operator+(std::string_view a, const Text<B>& b) {
  LongText joined = a;
  joined.Append(b);
  return joined;
}

// A character used as a text.
constexpr LongText CharText(char c) { return std::string_view(&c, 1); }

// Only a-z change; every other byte, those above 127 included, stays.
constexpr char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The `count` characters of `text` from position `index`, or fewer where the
// text ends first. An index below 1 counts as 1, one past the end gives the
// empty text, and a negative count counts as 0.
LongText TextCopy(std::string_view text, int index, int count);

// `target` := its first `position` - 1 characters, `source`, then the rest,
// cut to 255 and then to the target's capacity. A position below 1 counts as
// 1; one beyond the end counts as the end.
template <std::size_t Capacity>
void TextInsert(std::string_view source, Text<Capacity>& target, int position) {
  const int length = static_cast<int>(target.length());
  const int split = std::clamp(position, 1, length + 1) - 1;
  LongText result = TextCopy(target, 1, split);
  result.Append(source);
  result.Append(TextCopy(target, split + 1, length));
  target = result;
}

}  // namespace tarvine

#endif  // TARVINE_BASE_TEXT_H_
