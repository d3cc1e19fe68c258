// SPDX-License-Identifier: MIT
#include "rename/new_name.h"

#include <cstddef>
#include <cstdlib>

#include "base/conversions.h"

namespace tarvine {

// Padding only adds and never cuts. AN- and 3 give 00003, but ABCDEFG and 10 give 10, a base of 9
// characters that the validation pass then stops on.
LongText BuildNumberText(const Text<8>& add_text, double number) {
  constexpr std::size_t kPaddedLength = 8;
  LongText text = RealToText(number);
  while (add_text.length() + text.length() < kPaddedLength) text = "0" + text;
  return text;
}

LongText NewBaseName(const Program& p, const NameParts& old_name, double name_number) {
  switch (p.RenameMode) {
    case Mode::kFront:
      return p.AddText + old_name.base;
    case Mode::kInsert: {
      // Inserts into a copy, since old_name is const; a position past the end appends, so XY at 5
      // in AB gives ABXY.
      LongText base = old_name.base;
      TextInsert(p.AddText, base, p.InsertPos);
      return base;
    }
    case Mode::kEnd:
      return old_name.base + p.AddText;
    case Mode::kNew:
      return p.AddText + BuildNumberText(p.AddText, name_number);
    case Mode::kNone:
      break;
  }
  // Renaming by no rule at all would be worse than stopping.
  std::abort();
}

}  // namespace tarvine
