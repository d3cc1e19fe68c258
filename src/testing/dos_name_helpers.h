// SPDX-License-Identifier: MIT
// Name checks for the fake directory and the tests, on plain strings (the
// program itself parses each name once into its fields and works on those),
// and the names a whole search finds.
#ifndef TARVINE_TESTING_DOS_NAME_HELPERS_H_
#define TARVINE_TESTING_DOS_NAME_HELPERS_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "directory/dos_files.h"
#include "directory/dos_names.h"

namespace tarvine::testing {

// False for a name that is no valid 8.3 name.
bool MaskMatches(const DosMask& mask, std::string_view name);

// A name with its ASCII letters upper-cased: the form in which DOS compares
// names.
Text<12> FoldCase(std::string_view name);

// Every name a search of `files` for `mask` finds, in the order found.
std::vector<std::string> FoundNames(DosFiles& files, std::string_view mask);

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_DOS_NAME_HELPERS_H_
