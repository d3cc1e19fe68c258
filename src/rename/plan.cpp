// SPDX-License-Identifier: MIT
#include "rename/plan.h"

#include "rename/new_name.h"
#include "rename/split_name.h"

namespace tarvine {

std::vector<PlannedName> PlanNewNames(const Program& p) {
  std::vector<PlannedName> plan;
  plan.reserve(static_cast<std::size_t>(p.FileCount));
  double name_number = p.StartNumber;
  for (int n = 1; n <= p.FileCount; ++n, name_number += 1) {
    const NameParts parts = SplitName(p.NameTable[n]);
    const LongText base = NewBaseName(p, parts, name_number);
    plan.push_back({std::string(p.NameTable[n].view()),
                    std::string((base + parts.extension).view()), base.length()});
  }
  return plan;
}

}  // namespace tarvine
