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

namespace tarvine {

struct PlannedName {
  std::string old_name;
  std::string new_name;  // the new base name, uncut, and the extension
  std::size_t base_length;
};

// Entries 1 to FileCount in table order, by the rule of RenameMode. NEW
// numbers them from StartNumber, one up for every entry: a refused one uses
// up its number.
std::vector<PlannedName> PlanNewNames(const Program& p);

}  // namespace tarvine

#endif  // TARVINE_RENAME_PLAN_H_
