// SPDX-License-Identifier: MIT
#include "platform/dos_names.h"

#include <algorithm>
#include <array>

namespace tarvine {
namespace {

// Decides which names and search masks are valid in DOS terms, and matches one against the other.
// Validity is checked character by character through a table of allowed characters. For matching,
// PaddedFields brings mask and name to the same 11 characters, and FieldMatches compares base and
// extension separately. FoldCase and FoldedNameHash serve lookups that ignore case.
constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;

// Every directory entry is checked, so the test is one table look-up.
constexpr std::array<bool, 256> kNameChars = [] {
  std::array<bool, 256> table{};
  constexpr std::string_view kAllowed =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$%&'()-@^_`{}~";
  for (const char c : kAllowed) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

// A char may be signed, so without the cast a byte above 127 could give a negative index.
bool IsNameChar(char c) { return kNameChars[static_cast<unsigned char>(c)]; }

bool IsWildcard(char c) { return c == '*' || c == '?'; }

// A name or mask as its two fields, cut to their lengths and padded with
// blanks: the base in 0-7, the extension in 8-10.
std::array<char, kBaseLength + kExtensionLength> PaddedFields(std::string_view text) {
  std::array<char, kBaseLength + kExtensionLength> fields;
  fields.fill(' ');
  // "A.TXT" becomes "A", seven blanks and "TXT". The first full stop splits the text; without one,
  // find gives npos, the whole text is the base and the extension stays blank.
  const std::size_t stop = text.find('.');
  const std::string_view base = text.substr(0, stop);
  std::copy_n(base.begin(), std::min(base.size(), kBaseLength), fields.begin());
  if (stop != std::string_view::npos) {
    const std::string_view extension = text.substr(stop + 1);
    std::copy_n(extension.begin(), std::min(extension.size(), kExtensionLength),
                fields.begin() + kBaseLength);
  }
  return fields;
}

// Compares the `length` characters of one field.
bool FieldMatches(const char* mask, const char* name, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    // A star ends the comparison of this field, so "A*C" matches "ABX" as well.
    if (mask[i] == '*') return true;
    // Padding is compared like any character: the mask "A" fails on "AB" because its blank meets
    // the B, while "A?" matches "A" because the question mark accepts the blank.
    if (mask[i] != '?' && UpperChar(mask[i]) != UpperChar(name[i])) return false;
  }
  return true;
}

}  // namespace

bool IsValidDosName(std::string_view name) {
  std::size_t base = 0;
  while (base < name.size() && name[base] != '.') {
    if (!IsNameChar(name[base])) return false;
    ++base;
  }
  if (base == 0 || base > kBaseLength) return false;
  if (base == name.size()) return true;
  // For "A.TXT" this is 5 - 1 - 1 = 3. "A." gives 0 and is refused.
  const std::size_t extension = name.size() - base - 1;
  if (extension == 0 || extension > kExtensionLength) return false;
  // A second full stop is refused here too, as it is not a name character.
  for (std::size_t i = base + 1; i < name.size(); ++i) {
    if (!IsNameChar(name[i])) return false;
  }
  return true;
}

bool IsValidMask(std::string_view mask) {
  // The test for empty must come first, since front() needs a character.
  if (mask.empty() || mask.front() == '.') return false;
  if (std::count(mask.begin(), mask.end(), '.') > 1) return false;
  return std::all_of(mask.begin(), mask.end(),
                     [](char c) { return c == '.' || IsNameChar(c) || IsWildcard(c); });
}

DosMask::DosMask(std::string_view mask) : fields_(PaddedFields(mask)) {}

// The name is not validated here: one that is too long is cut to 8 + 3 before it is compared.
bool DosMask::Matches(std::string_view name) const {
  const auto name_fields = PaddedFields(name);
  return FieldMatches(fields_.data(), name_fields.data(), kBaseLength) &&
         FieldMatches(fields_.data() + kBaseLength, name_fields.data() + kBaseLength,
                      kExtensionLength);
}

FoldedName FoldCase(std::string_view name) {
  std::array<char, FoldedName::capacity()> folded;
  // Anything beyond the 12 characters a FoldedName holds is cut off, so longer names that differ
  // just after that would fold alike.
  const std::size_t length = std::min(name.size(), folded.size());
  for (std::size_t i = 0; i < length; ++i) folded[i] = UpperChar(name[i]);
  return std::string_view(folded.data(), length);
}

std::size_t FoldedNameHash::operator()(const FoldedName& name) const {
  // FNV-1a: names are short, so a simple byte hash is cheapest.
  std::size_t hash = 14695981039346656037u;
  // The product wraps around, which is well defined for unsigned numbers and part of the hash. The
  // cast keeps bytes above 127 from being sign-extended.
  for (const char c : name.view()) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  return hash;
}

}  // namespace tarvine
