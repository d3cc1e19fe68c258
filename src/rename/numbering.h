// SPDX-License-Identifier: MIT
// NEW: each base name becomes AddText and a running number from
// StartNumber, with zeros between them to make 8 characters.
#ifndef TARVINE_RENAME_NUMBERING_H_
#define TARVINE_RENAME_NUMBERING_H_

#include <memory>

#include "program/program.h"
#include "rename/rename_rule.h"

namespace tarvine {

// The number text of `number`: rounded half up to a whole number, then
// zeros in front until `add_text` and it make 8 characters.
LongText BuildNumberText(const Text<8>& add_text, double number);

// NEW's rule: AddText and the running number.
std::unique_ptr<NewNameRule> NumberRuleFor(const Program& p);

}  // namespace tarvine

#endif  // TARVINE_RENAME_NUMBERING_H_
