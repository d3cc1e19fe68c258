// SPDX-License-Identifier: MIT
#include "rename/passes.h"

#include <vector>

#include "program/dos_calls.h"
#include "rename/plan.h"
#include "screens/name_too_long.h"
#include "screens/progress_screen.h"

namespace tarvine {
namespace {

// A refused rename leaves the file as it was; the screen says so, or it
// would claim a success.
void ShowRefusal(Program& p) {
  ++p.RefusedCount;
  ShowRefusedCount(p);
}

}  // namespace

std::vector<AcceptedRename> ValidateNewNames(Program& p) {
  std::vector<AcceptedRename> renames;
  renames.reserve(static_cast<std::size_t>(p.FileCount));
  ForEachNewName(
      p, [&p, &renames](const FileName& old_name, const LongText& base, const Text<4>& extension) {
        if (base.length() > kMaxBaseLength) ShowNameTooLong(p, base + extension);
        // The base has at most 8 characters, so nothing is cut. The file
        // services alone judge the new name: a full stop in the added text can
        // give an entry without extension one, while a second full stop makes a
        // name they refuse.
        renames.push_back({old_name, base + extension});
      });
  ClearValidating(p);
  BeforeRenames(p, renames);
  return renames;
}

void RenameAll(Program& p, const std::vector<AcceptedRename>& renames) {
  for (p.NameIndex = 1; p.NameIndex <= p.FileCount; ++p.NameIndex) {
    const AcceptedRename& rename = renames[static_cast<std::size_t>(p.NameIndex - 1)];
    if (p.platform.files().Rename(rename.old_name, rename.new_name) != DosError::kNone) {
      ShowRefusal(p);
    }
    ShowRenamedCount(p);
    EndIfSignalled(p);
  }
}

}  // namespace tarvine
