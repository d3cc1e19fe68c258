// SPDX-License-Identifier: MIT
// FRONT, INSERT and END: AddText goes in front of each base name, at
// position InsertPos of it, or after it. Extensions never change.
#ifndef TARVINE_RENAME_ADD_TEXT_H_
#define TARVINE_RENAME_ADD_TEXT_H_

#include <memory>

#include "program/program.h"
#include "rename/rename_rule.h"

namespace tarvine {

std::unique_ptr<NewNameRule> FrontRuleFor(const Program& p);
std::unique_ptr<NewNameRule> InsertRuleFor(const Program& p);
std::unique_ptr<NewNameRule> EndRuleFor(const Program& p);

}  // namespace tarvine

#endif  // TARVINE_RENAME_ADD_TEXT_H_
