// SPDX-License-Identifier: MIT
#include "directory/dos_names.h"

#include <algorithm>

namespace tarvine {
namespace {

// Turns 8.3 names into eleven numbered fields and back, and compares those fields with search
// masks. One table built at compile time gives the number of each byte, and both the name parser
// and the mask parser strip its lower-case bit, so that matching compares plain numbers. A mask
// has to pass IsValidMask before a DosMask is built from it, since the mask parser reports no
// error. Field 8 is where the extension begins, in names and masks alike.
constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;
// The numbers end at 52, so bit 7 is free to mark the case: "A" is 1 and "a" is 0x81.
constexpr std::uint8_t kLowerBit = 0x80;

// The characters of names, numbered from 1 in this order.
constexpr std::string_view kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&'()-@^_`{}~";
static_assert(kCharacters.size() == kNameCharacters);

// Each byte's number, with kLowerBit for a lower-case letter; 0 for a byte
// no name may hold, the full stop included.
constexpr std::array<std::uint8_t, 256> kCodes = [] {
  std::array<std::uint8_t, 256> codes{};
  for (std::size_t i = 0; i < kCharacters.size(); ++i) {
    const auto c = static_cast<unsigned char>(kCharacters[i]);
    const auto number = static_cast<std::uint8_t>(i + 1);
    codes[c] = number;
    if (c >= 'A' && c <= 'Z') codes[c + ('a' - 'A')] = number | kLowerBit;
  }
  return codes;
}();

// The cast matters where char is signed: a byte such as 0x80 would otherwise index before the
// table.
bool IsNameChar(char c) { return kCodes[static_cast<unsigned char>(c)] != 0; }

bool IsWildcard(char c) { return c == '*' || c == '?'; }

// One field of a mask into `chars`, with `care` set for each character a
// name must match: a character matches itself in either case, "?" any
// character, and "*" the rest of the field.
void ParseMaskField(std::string_view text, std::size_t length, std::uint8_t* chars, bool* care) {
  for (std::size_t i = 0; i < length; ++i) {
    // Leaves `care` false from here to the end of the field, so "A*C" checks only the "A".
    if (i < text.size() && text[i] == '*') return;
    if (i < text.size() && text[i] == '?') continue;
    // Past the end of the text the expected number stays 0, the blank: the mask "A" refuses "AB"
    // because field 1 must be empty.
    care[i] = true;
    if (i < text.size()) {
      const std::uint8_t code = kCodes[static_cast<unsigned char>(text[i])];
      chars[i] = code & static_cast<std::uint8_t>(~kLowerBit);
    }
  }
}

}  // namespace

std::optional<DosNameFields> ParseDosName(std::string_view name) {
  const std::size_t stop = std::min(name.find('.'), name.size());
  const std::string_view base = name.substr(0, stop);
  const std::string_view extension = stop < name.size() ? name.substr(stop + 1) : "";
  // A final full stop is refused, as the fields have no place for it: "A." would come back as "A".
  if (base.empty() || base.size() > kBaseLength || extension.size() > kExtensionLength ||
      (stop < name.size() && extension.empty())) {
    return std::nullopt;
  }
  DosNameFields fields{};
  // A second full stop is a character no name may hold.
  const auto put = [&fields](std::string_view field, std::size_t first) {
    for (std::size_t i = 0; i < field.size(); ++i) {
      const std::uint8_t code = kCodes[static_cast<unsigned char>(field[i])];
      if (code == 0) return false;
      fields.chars[first + i] = code & static_cast<std::uint8_t>(~kLowerBit);
      // "a.b" sets bits 0 and 8, which makes `lower` 0x101.
      if ((code & kLowerBit) != 0) fields.lower |= static_cast<std::uint16_t>(1u << (first + i));
    }
    return true;
  };
  if (!put(base, 0) || !put(extension, kBaseLength)) return std::nullopt;
  return fields;
}

bool IsDosName(std::string_view name) { return ParseDosName(name).has_value(); }

Text<12> NameFromFields(const DosNameFields& fields) {
  std::array<char, 12> name;
  std::size_t length = 0;
  for (std::size_t field = 0; field < kNameFields; ++field) {
    const std::uint8_t number = fields.chars[field];
    if (number == 0) continue;
    // The full stop is not stored: the first extension character, in field 8, brings it back. The
    // longest name takes 8 + 1 + 3 = 12 places.
    if (field == kBaseLength) name[length++] = '.';
    char c = kCharacters[number - 1];
    if ((fields.lower & (1u << field)) != 0) c = static_cast<char>(c + ('a' - 'A'));
    name[length++] = c;
  }
  return std::string_view(name.data(), length);
}

bool IsValidMask(std::string_view mask) {
  if (mask.empty() || mask.front() == '.') return false;
  if (std::count(mask.begin(), mask.end(), '.') > 1) return false;
  return std::all_of(mask.begin(), mask.end(),
                     [](char c) { return c == '.' || IsNameChar(c) || IsWildcard(c); });
}

DosMask::DosMask(std::string_view mask) {
  const std::size_t stop = std::min(mask.find('.'), mask.size());
  ParseMaskField(mask.substr(0, stop), kBaseLength, chars_.data(), care_.data());
  const std::string_view extension = stop < mask.size() ? mask.substr(stop + 1) : "";
  ParseMaskField(extension, kExtensionLength, chars_.data() + kBaseLength,
                 care_.data() + kBaseLength);
}

bool DosMask::FieldsMatch(const DosNameFields& name, std::size_t first) const {
  for (std::size_t field = first; field < kNameFields; ++field) {
    if (care_[field] && name.chars[field] != chars_[field]) return false;
  }
  return true;
}

bool DosMask::Matches(const DosNameFields& name) const { return FieldsMatch(name, 0); }

bool DosMask::ExtensionMatches(const DosNameFields& name) const {
  return FieldsMatch(name, kBaseLength);
}

}  // namespace tarvine
