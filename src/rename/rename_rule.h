// SPDX-License-Identifier: MIT
// How a mode builds the new base name of each entry, and the one place that
// chooses the run's rule by its mode.
#ifndef TARVINE_RENAME_RENAME_RULE_H_
#define TARVINE_RENAME_RENAME_RULE_H_

#include <memory>

#include "program/program.h"
#include "rename/split_name.h"

namespace tarvine {

// Asked for entries 1 to FileCount in order, after StartPass, by each pass
// over the table and by the plan of a dry run.
class NewNameRule {
 public:
  virtual ~NewNameRule() = default;
  virtual void StartPass() {}
  virtual LongText NewBaseName(const NameParts& old_name) = 0;
};

// The rule of RenameMode, which the command line lets no run past it
// without: FRONT, INSERT, END or NEW.
std::unique_ptr<NewNameRule> RenameRuleFor(const Program& p);

}  // namespace tarvine

#endif  // TARVINE_RENAME_RENAME_RULE_H_
