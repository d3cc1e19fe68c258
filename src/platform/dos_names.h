// SPDX-License-Identifier: MIT
// Names and masks as DOS sees them. A name exists for the program only if
// it is a valid 8.3 name; a mask matches by the DOS wildcard rules on
// blank-padded 8 + 3 fields, without regard to case.
#ifndef TARVINE_PLATFORM_DOS_NAMES_H_
#define TARVINE_PLATFORM_DOS_NAMES_H_

#include <array>
#include <cstddef>
#include <string_view>

#include "core/text.h"

namespace tarvine {

// A base of 1 to 8 characters, optionally a full stop and an extension of 1
// to 3, every character an ASCII letter, a digit or one of !#$%&'()-@^_`{}~.
bool IsValidDosName(std::string_view name);

// What DOS accepts as a search mask: the characters of names and the
// wildcards * and ?, at most one full stop, and not a leading one.
bool IsValidMask(std::string_view mask);

// A search mask split once into its blank-padded 8 + 3 fields. In each field
// a "*" matches the rest of the field and a "?" any one character, the
// padding blank included. A mask without a full stop has an empty
// extension, so "*" matches only names without one.
class DosMask {
 public:
  explicit DosMask(std::string_view mask);
  bool Matches(std::string_view name) const;

 private:
  std::array<char, 11> fields_;
};

// A valid 8.3 name with its ASCII letters upper-cased: the form in which DOS
// compares names.
using FoldedName = Text<12>;
FoldedName FoldCase(std::string_view name);

// A hash of folded names, for an index of a directory's names.
struct FoldedNameHash {
  std::size_t operator()(const FoldedName& name) const;
};

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_DOS_NAMES_H_
