// SPDX-License-Identifier: MIT
// The two passes that every mode makes over the sorted table: a validation
// pass that builds every new base name and ends the run at the first one
// longer than 8 characters, before any file is touched; then a renaming
// pass that renames file by file and goes on past a refused rename. The
// driver calls each in turn.
#ifndef TARVINE_RENAME_PASSES_H_
#define TARVINE_RENAME_PASSES_H_

#include <cstddef>
#include <vector>

#include "program/program.h"

namespace tarvine {

// The longest new base name the validation pass lets through.
inline constexpr std::size_t kMaxBaseLength = 8;

// The validation pass, by the rule of RenameMode: every new name, built
// once, ending the run at the first one too long; then row 3 cleared, and
// the directory read for the renames (the run ends if it cannot be). The
// renames the run will make, in table order.
std::vector<AcceptedRename> ValidateNewNames(Program& p);

// The renaming pass: renames each of `renames` with the running count on row
// 4, reports each refusal on row 5, and ends the run by a stop signal once
// a rename's result is on the screen.
void RenameAll(Program& p, const std::vector<AcceptedRename>& renames);

}  // namespace tarvine

#endif  // TARVINE_RENAME_PASSES_H_
