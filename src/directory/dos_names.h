// SPDX-License-Identifier: MIT
// Names and masks as DOS sees them. A name exists for the program only if
// it is a valid 8.3 name; a mask matches by the DOS wildcard rules on
// blank-padded 8 + 3 fields, without regard to case. Every entry of a
// directory meets these rules, so a name is parsed once into the form in
// which DOS compares it, and both the mask and the index of names work on
// that form.
#ifndef TARVINE_DIRECTORY_DOS_NAMES_H_
#define TARVINE_DIRECTORY_DOS_NAMES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "base/text.h"

namespace tarvine {

inline constexpr std::size_t kNameFields = 11;  // 8 of the base, 3 of the extension

// A valid 8.3 name as DOS compares it: its eleven blank-padded fields, each
// character folded to upper case and numbered from 1 to kNameCharacters (0
// for the padding blank), and which of them were lower-case letters.
struct DosNameFields {
  std::array<std::uint8_t, kNameFields> chars;
  std::uint16_t lower;
};
inline constexpr std::uint8_t kNameCharacters = 52;

// A base of 1 to 8 characters, optionally a full stop and an extension of 1
// to 3, every character an ASCII letter, a digit or one of !#$%&'()-@^_`{}~;
// nothing for any other name.
std::optional<DosNameFields> ParseDosName(std::string_view name);

// Whether ParseDosName would parse `name`.
bool IsDosName(std::string_view name);

// The name that `fields` were parsed from.
Text<12> NameFromFields(const DosNameFields& fields);

// What DOS accepts as a search mask: the characters of names and the
// wildcards * and ?, at most one full stop, and not a leading one.
bool IsValidMask(std::string_view mask);

// A search mask split once into its blank-padded 8 + 3 fields. In each field
// a "*" matches the rest of the field and a "?" any one character, the
// padding blank included. A mask without a full stop has an empty
// extension, so "*" matches only names without one.
class DosMask {
 public:
  // `mask` is one IsValidMask accepts.
  explicit DosMask(std::string_view mask);
  bool Matches(const DosNameFields& name) const;
  // Whether the extension alone matches: a name that equals, ignoring
  // case, one whose extension matches has a matching extension too.
  bool ExtensionMatches(const DosNameFields& name) const;

 private:
  // Whether the fields from `first` on match.
  bool FieldsMatch(const DosNameFields& name, std::size_t first) const;

  // The character a name must have in each field, where it must have one:
  // a wildcard's field takes any.
  std::array<std::uint8_t, kNameFields> chars_{};
  std::array<bool, kNameFields> care_{};
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_DOS_NAMES_H_
