// SPDX-License-Identifier: MIT
// Windows keeps no undo record yet: a run goes on without one, and says so.
#include "undo/keep_undo_record.h"

namespace tarvine {

// No record folder, so none to keep out of the run.
void PassOverTheRecordFolder(RunDirectory& /*directory*/) {}

std::optional<std::string> UndoRecordKeeper::Keep(const std::vector<AcceptedRename>& /*renames*/,
                                                  const RunDirectory& /*directory*/) {
  return "not on this system yet";
}

// Nothing was kept, so nothing is to finish.
std::optional<std::string> UndoRecordKeeper::Finish(const std::vector<RenameRecord>& /*made*/) {
  return std::nullopt;
}

}  // namespace tarvine
