// SPDX-License-Identifier: MIT
#include "testing/dos_name_helpers.h"

#include <algorithm>
#include <array>
#include <optional>

namespace tarvine::testing {

// Adapts plain strings to the parsed name fields and search records of the directory code, keeping
// no state between calls.
bool MaskMatches(const DosMask& mask, std::string_view name) {
  const std::optional<DosNameFields> fields = ParseDosName(name);
  return fields && mask.Matches(*fields);
}

// A name longer than the buffer is cut, not refused, so names that differ only past that point
// fold alike.
Text<12> FoldCase(std::string_view name) {
  std::array<char, Text<12>::capacity()> folded;
  const std::size_t length = std::min(name.size(), folded.size());
  for (std::size_t i = 0; i < length; ++i) folded[i] = UpperChar(name[i]);
  return std::string_view(folded.data(), length);
}

std::vector<std::string> FoundNames(DosFiles& files, std::string_view mask) {
  std::vector<std::string> found;
  SearchRecord record;
  // Any error ends the search, so a failure partway returns the names found before it.
  for (DosError e = files.FindFirst(mask, record); e == DosError::kNone;
       e = files.FindNext(record)) {
    found.emplace_back(record.name.view());
  }
  return found;
}

}  // namespace tarvine::testing
