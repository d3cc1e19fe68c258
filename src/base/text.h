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
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvine {

inline constexpr std::size_t kLongTextCapacity = 255;

template <std::size_t Capacity>
class Text {
  static_assert(Capacity >= 1 && Capacity <= kLongTextCapacity);

 public:
  constexpr Text() = default;
  // Implicit on purpose: assigning any text to a bounded one is the cut.
  constexpr Text(std::string_view text)  // NOLINT(google-explicit-constructor)
      : length_(static_cast<std::uint8_t>(std::min(text.size(), Capacity))) {
    std::copy_n(text.begin(), length_, chars_.begin());
  }
  Text(const std::string& text)  // NOLINT(google-explicit-constructor)
      : Text(std::string_view(text)) {}
  constexpr Text(const char* text)  // NOLINT(google-explicit-constructor)
      : Text(std::string_view(text)) {}
  template <std::size_t Other>
  constexpr Text(const Text<Other>& other)  // NOLINT(google-explicit-constructor)
      : Text(other.view()) {}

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
    const std::size_t taken = std::min(text.size(), Capacity - length_);
    std::copy_n(text.begin(), taken, chars_.begin() + length_);
    length_ = static_cast<std::uint8_t>(length_ + taken);
  }

 private:
  // Zeros past the end, so that a text's bytes are the same whatever it
  // held before.
  std::array<char, Capacity> chars_{};
  std::uint8_t length_ = 0;
};

using LongText = Text<kLongTextCapacity>;

// Equality is exact (case matters); ordering compares unsigned bytes over
// the shorter length, and a text sorts after every text that begins it.
template <std::size_t A, std::size_t B>
constexpr bool operator==(const Text<A>& a, const Text<B>& b) {
  return a.view() == b.view();
}
template <std::size_t A>
constexpr bool operator==(const Text<A>& a, std::string_view b) {
  return a.view() == b;
}
template <std::size_t A, std::size_t B>
constexpr std::strong_ordering operator<=>(const Text<A>& a, const Text<B>& b) {
  // std::char_traits<char> compares as unsigned bytes.
  return a.view() <=> b.view();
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

// `text`, cut to 255 characters, with each character upper-cased as above.
LongText UpperCased(std::string_view text);

// Whether `a` and `b` differ in nothing but the case of a-z.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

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
