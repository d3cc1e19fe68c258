// FRONT, INSERT and END: AddText goes in front of each base name, at
// position InsertPos of it, or after it. Extensions never change.
#ifndef TARVINE_RENAME_ADD_TEXT_H_
#define TARVINE_RENAME_ADD_TEXT_H_

#include "core/program.h"

namespace tarvine {

void RenameFront(Program& p);
void RenameInsert(Program& p);
void RenameEnd(Program& p);

}  // namespace tarvine

#endif  // TARVINE_RENAME_ADD_TEXT_H_
