// SPDX-License-Identifier: MIT
#include "rename/plan.h"

#include "rename/rename_rule.h"

namespace tarvine {

std::vector<PlannedName> PlanNewNames(const Program& p) {
  const std::unique_ptr<NewNameRule> rule = RenameRuleFor(p);
  // The rule must be started before the first entry, since a numbering rule counts on from one to
  // the next.
  rule->StartPass();
  std::vector<PlannedName> plan;
  // The index is local, so NameIndex stays as the run left it.
  for (int n = 1; n <= p.FileCount; ++n) {
    const NameParts parts = SplitName(p.NameTable[n]);
    const LongText base = rule->NewBaseName(parts);
    plan.push_back({std::string(p.NameTable[n].view()),
                    std::string((base + parts.extension).view()), base.length()});
  }
  return plan;
}

}  // namespace tarvine
