// SPDX-License-Identifier: MIT
// Every entry's new name as the passes build it, without stopping at an
// over-long one: what the validation pass checks, and what a dry run shows
// when the run stops on a name too long.
#ifndef TARVINE_RENAME_PLAN_H_
#define TARVINE_RENAME_PLAN_H_

#include <cstddef>
#include <string>
#include <vector>

#include "program/program.h"
#include "rename/new_name.h"
#include "rename/split_name.h"

namespace tarvine {

struct PlannedName {
  std::string old_name;
  std::string new_name;  // the new base name, uncut, and the extension
  std::size_t base_length;
};

// Calls `each(old_name, base, extension)` for entries 1 to FileCount in
// table order, with the new base name the rule of RenameMode builds, uncut.
// NEW numbers them from StartNumber, one up for every entry: a refused one
// uses up its number. The one loop that both the validation pass and the
// plan go through, so that they build the same names.
template <typename Each>
void ForEachNewName(const Program& p, Each each) {
  double name_number = p.StartNumber;
  for (int n = 1; n <= p.FileCount; ++n, name_number += 1) {
    const NameParts parts = SplitName(p.NameTable[n]);
    each(p.NameTable[n], NewBaseName(p, parts, name_number), parts.extension);
  }
}

// Every entry's new name, as ForEachNewName builds it.
std::vector<PlannedName> PlanNewNames(const Program& p);

}  // namespace tarvine

#endif  // TARVINE_RENAME_PLAN_H_
