// SPDX-License-Identifier: MIT
#include "rename/passes.h"

#include "core/dos_calls.h"
#include "rename/rename_rule.h"
#include "screens/name_too_long.h"
#include "screens/progress_screen.h"

namespace tarvine {
namespace {

void Validate(Program& p, NewNameRule& rule) {
  rule.StartPass();
  for (p.NameIndex = 1; p.NameIndex <= p.FileCount; ++p.NameIndex) {
    const NameParts parts = SplitName(p.NameTable[p.NameIndex]);
    const LongText base = rule.NewBaseName(parts);
    if (base.length() > kMaxBaseLength) ShowNameTooLong(p, base + parts.extension);
  }
}

// A refused rename leaves the file as it was; the screen says so, or it
// would claim a success.
void ShowRefusal(Program& p) {
  ++p.RefusedCount;
  ShowRefusedCount(p);
}

void RenameAll(Program& p, NewNameRule& rule) {
  rule.StartPass();
  for (p.NameIndex = 1; p.NameIndex <= p.FileCount; ++p.NameIndex) {
    const FileName& old_name = p.NameTable[p.NameIndex];
    const NameParts parts = SplitName(old_name);
    // Validated, so the base has at most 8 characters and nothing is cut.
    // The file services alone judge the new name: a full stop in the added
    // text can give an entry without extension one, while a second full
    // stop makes a name they refuse.
    const FileName new_name = rule.NewBaseName(parts) + parts.extension;
    if (p.platform.files().Rename(old_name, new_name) != DosError::kNone) ShowRefusal(p);
    ShowRenamedCount(p);
    EndIfSignalled(p);
  }
}

}  // namespace

void RunRenamePasses(Program& p) {
  const std::unique_ptr<NewNameRule> rule = RenameRuleFor(p);
  Validate(p, *rule);
  ClearValidating(p);
  RenameAll(p, *rule);
}

}  // namespace tarvine
