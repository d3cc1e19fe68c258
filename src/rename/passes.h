// SPDX-License-Identifier: MIT
// The two passes that every mode makes over the sorted table: a validation
// pass that builds every new base name and ends the run at the first one
// longer than 8 characters, before any file is touched; then a renaming
// pass that renames file by file and goes on past a refused rename.
#ifndef TARVINE_RENAME_PASSES_H_
#define TARVINE_RENAME_PASSES_H_

#include <cstddef>

#include "program/program.h"

namespace tarvine {

// The longest new base name the validation pass lets through.
inline constexpr std::size_t kMaxBaseLength = 8;

// By the rule of RenameMode: validates, clears row 3, renames with the
// running count on row 4, and reports each refusal on row 5.
void RunRenamePasses(Program& p);

}  // namespace tarvine

#endif  // TARVINE_RENAME_PASSES_H_
