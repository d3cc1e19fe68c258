// SPDX-License-Identifier: MIT
// FRONT, INSERT and END: AddText goes in front of each base name, at
// position InsertPos of it, or after it. Extensions never change.
#ifndef TARVINE_RENAME_ADD_TEXT_H_
#define TARVINE_RENAME_ADD_TEXT_H_

#include <memory>

#include "core/program.h"
#include "rename/passes.h"

namespace tarvine {

// The rule of RenameMode, which is FRONT, INSERT or END.
std::unique_ptr<NewNameRule> AddTextRuleFor(const Program& p);

void RenameFront(Program& p);
void RenameInsert(Program& p);
void RenameEnd(Program& p);

}  // namespace tarvine

#endif  // TARVINE_RENAME_ADD_TEXT_H_
