// SPDX-License-Identifier: MIT
#include "rename/plan.h"

namespace tarvine {

std::vector<PlannedName> PlanNewNames(const Program& p) {
  std::vector<PlannedName> plan;
  plan.reserve(static_cast<std::size_t>(p.FileCount));
  ForEachNewName(
      p, [&plan](const FileName& old_name, const LongText& base, const Text<4>& extension) {
        // The joined name is a temporary, so its text is copied into a string here. The length
        // leaves out the extension, as the limit does.
        plan.push_back(
            {std::string(old_name.view()), std::string((base + extension).view()), base.length()});
      });
  return plan;
}

}  // namespace tarvine
