// SPDX-License-Identifier: MIT
#include "rename/rename_rule.h"

#include <cstdlib>

#include "rename/add_text.h"
#include "rename/numbering.h"

namespace tarvine {

std::unique_ptr<NewNameRule> RenameRuleFor(const Program& p) {
  switch (p.RenameMode) {
    case Mode::kFront:
      return FrontRuleFor(p);
    case Mode::kInsert:
      return InsertRuleFor(p);
    case Mode::kEnd:
      return EndRuleFor(p);
    case Mode::kNew:
      return NumberRuleFor(p);
    case Mode::kNone:
      break;
  }
  // Renaming by no rule at all would be worse than stopping.
  std::abort();
}

}  // namespace tarvine
