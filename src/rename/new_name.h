// SPDX-License-Identifier: MIT
// How each mode builds the new base name of an entry: FRONT puts AddText in
// front of the base name, INSERT at position InsertPos of it, END after it,
// and NEW makes it AddText and a running number, with zeros between them to
// make 8 characters. Extensions never change.
#ifndef TARVINE_RENAME_NEW_NAME_H_
#define TARVINE_RENAME_NEW_NAME_H_

#include "base/text.h"
#include "program/program.h"
#include "rename/split_name.h"

namespace tarvine {

// The number text of `number`: rounded half up to a whole number, then
// zeros in front until `add_text` and it make 8 characters.
LongText BuildNumberText(const Text<8>& add_text, double number);

// The new base name of `old_name` by RenameMode, which the command line
// lets no run past it without; for NEW, `name_number` is the entry's.
LongText NewBaseName(const Program& p, const NameParts& old_name, double name_number);

}  // namespace tarvine

#endif  // TARVINE_RENAME_NEW_NAME_H_
