// SPDX-License-Identifier: MIT
#include "base/text.h"

#include <algorithm>

namespace tarvine {

// Copies, upper-cases and compares texts byte by byte, with results cut to the capacity of
// LongText.
LongText TextCopy(std::string_view text, int index, int count) {
  const int start = std::max(index, 1) - 1;
  // Both checks must precede `substr`: it throws for a start beyond the end, and a negative count
  // would turn into a huge unsigned one.
  if (start >= static_cast<int>(text.size()) || count <= 0) {
    return {};
  }
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

LongText UpperCased(std::string_view text) {
  LongText upper = text;
  for (std::size_t i = 1; i <= upper.length(); ++i) upper.set(i, UpperChar(upper.at(i)));
  return upper;
}

// Sizes are compared first because `std::equal` reads as many characters from `b` as `a` has.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return UpperChar(x) == UpperChar(y);
         });
}

}  // namespace tarvine
