// SPDX-License-Identifier: MIT
#include "base/look_alikes.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

#include "base/utf8.h"

namespace tarvine {
namespace {

// Splits a word into characters, sorts each into a kind by a table of code point ranges, and
// rebuilds the word from the kinds. Both public functions walk the word through ForEachCharacter,
// which takes one character at a time from FirstCharacter until nothing is left. Folding collects
// the characters first, because quote marks can be trimmed only once the ends are known; naming
// writes its result directly. Bytes that form no valid sequence travel as single characters of
// kind kOther and so come out unchanged.
enum class Kind { kOther, kDash, kInvisible, kQuote };

// Both ends are inclusive; a single character has `first` equal to `last`.
struct Range {
  char32_t first;
  char32_t last;
  Kind kind;
};

// The characters folded, in order of code point (Unicode 15).
constexpr Range kLookAlikes[] = {
    {0x0022, 0x0022, Kind::kQuote},       {0x0027, 0x0027, Kind::kQuote},
    {0x002D, 0x002D, Kind::kDash},        {0x00A0, 0x00A0, Kind::kInvisible},
    {0x00AB, 0x00AB, Kind::kQuote},       {0x00AD, 0x00AD, Kind::kInvisible},
    {0x00BB, 0x00BB, Kind::kQuote},       {0x058A, 0x058A, Kind::kDash},
    {0x05BE, 0x05BE, Kind::kDash},        {0x0600, 0x0605, Kind::kInvisible},
    {0x061C, 0x061C, Kind::kInvisible},   {0x06DD, 0x06DD, Kind::kInvisible},
    {0x070F, 0x070F, Kind::kInvisible},   {0x0890, 0x0891, Kind::kInvisible},
    {0x08E2, 0x08E2, Kind::kInvisible},   {0x1400, 0x1400, Kind::kDash},
    {0x1806, 0x1806, Kind::kDash},        {0x180E, 0x180E, Kind::kInvisible},
    {0x200B, 0x200F, Kind::kInvisible},   {0x2010, 0x2015, Kind::kDash},
    {0x2018, 0x201F, Kind::kQuote},       {0x202A, 0x202E, Kind::kInvisible},
    {0x202F, 0x202F, Kind::kInvisible},   {0x2039, 0x203A, Kind::kQuote},
    {0x2043, 0x2043, Kind::kDash},        {0x2060, 0x2064, Kind::kInvisible},
    {0x2066, 0x206F, Kind::kInvisible},   {0x2212, 0x2212, Kind::kDash},
    {0x2E17, 0x2E17, Kind::kDash},        {0x2E1A, 0x2E1A, Kind::kDash},
    {0x2E3A, 0x2E3B, Kind::kDash},        {0x2E40, 0x2E40, Kind::kDash},
    {0x2E5D, 0x2E5D, Kind::kDash},        {0x301C, 0x301C, Kind::kDash},
    {0x3030, 0x3030, Kind::kDash},        {0x30A0, 0x30A0, Kind::kDash},
    {0xFE31, 0xFE32, Kind::kDash},        {0xFE58, 0xFE58, Kind::kDash},
    {0xFE63, 0xFE63, Kind::kDash},        {0xFEFF, 0xFEFF, Kind::kInvisible},
    {0xFF02, 0xFF02, Kind::kQuote},       {0xFF07, 0xFF07, Kind::kQuote},
    {0xFF0D, 0xFF0D, Kind::kDash},        {0xFFF9, 0xFFFB, Kind::kInvisible},
    {0x10EAD, 0x10EAD, Kind::kDash},      {0x110BD, 0x110BD, Kind::kInvisible},
    {0x110CD, 0x110CD, Kind::kInvisible}, {0x13430, 0x1343F, Kind::kInvisible},
    {0x1BCA0, 0x1BCA3, Kind::kInvisible}, {0x1D173, 0x1D17A, Kind::kInvisible},
    {0xE0001, 0xE0001, Kind::kInvisible}, {0xE0020, 0xE007F, Kind::kInvisible},
};

// `bytes` is a view and owns nothing: it points into the word being walked, or to the literal "-"
// after folding, so a Character must not outlive that word.
struct Character {
  std::string_view bytes;
  Kind kind = Kind::kOther;
};

// The character at the start of `bytes`: a valid sequence, or one byte.
Character FirstCharacter(std::string_view bytes) {
  const std::size_t length = Utf8SequenceLength(bytes);
  // A single byte is taken here, not zero, so that the walk moves on past invalid input.
  if (length == 0) return {bytes.substr(0, 1)};
  const std::string_view sequence = bytes.substr(0, length);
  const char32_t point = Utf8CodePoint(sequence);
  // Finds the first range that does not end before the point, which is right only while the table
  // stays sorted and free of overlaps. U+2016, for example, stops at the range 2018 to 201F,
  // begins before it, and so is kOther.
  const auto range = std::find_if(std::begin(kLookAlikes), std::end(kLookAlikes),
                                  [point](const Range& r) { return point <= r.last; });
  if (range == std::end(kLookAlikes) || point < range->first) return {sequence};
  return {sequence, range->kind};
}

// Calls `each` with every character of `word` in turn.
template <typename Each>
void ForEachCharacter(std::string_view word, Each each) {
  while (!word.empty()) {
    const Character character = FirstCharacter(word);
    each(character);
    // The loop ends because a character has at least one byte; the check for an empty word also
    // keeps FirstCharacter from reading a byte that is not there.
    word.remove_prefix(character.bytes.size());
  }
}

}  // namespace

std::string FoldLookAlikes(std::string_view word) {
  std::vector<Character> kept;
  ForEachCharacter(word, [&kept](const Character& c) {
    // Invisibles go before the quotes are trimmed, so a quote mark behind a no-break space still
    // counts as the start. The replacement dash has the default kind kOther.
    if (c.kind != Kind::kInvisible) kept.push_back(c.kind == Kind::kDash ? Character{"-"} : c);
  });
  const auto is_quote = [](const Character& c) { return c.kind == Kind::kQuote; };
  const auto first = std::find_if_not(kept.begin(), kept.end(), is_quote);
  // The backward search stops at `first`. For a word of quote marks alone, `first` is the end of
  // `kept`, the searched range is empty, and `end.base()` equals `first`, so the result is empty.
  // The marks need not pair up.
  const auto end = std::find_if_not(kept.rbegin(), std::make_reverse_iterator(first), is_quote);
  std::string folded;
  for (auto c = first; c != end.base(); ++c) folded += c->bytes;
  return folded;
}

std::string WithInvisiblesNamed(std::string_view word) {
  std::string named;
  ForEachCharacter(word, [&](const Character& c) {
    if (c.kind != Kind::kInvisible) {
      named += c.bytes;
      return;
    }
    // The longest code point has six hexadecimal digits, so at most 10 characters and the
    // terminator are written.
    char code[16];
    std::snprintf(code, sizeof code, "<U+%04X>", static_cast<unsigned>(Utf8CodePoint(c.bytes)));
    named += code;
  });
  return named;
}

}  // namespace tarvine
