// SPDX-License-Identifier: MIT
#include "command/keep_undo_record.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "command/undo_store.h"
#include "platform/dos_names.h"

namespace tarvine {

UndoRecord UndoRecordOfPlan(const std::vector<PlannedName>& plan, const FileIdentity& directory,
                            std::string path, const IdentityFn& identity) {
  UndoRecord record{directory, std::move(path), false, {}};
  for (const PlannedName& entry : plan) {
    if (!ParseDosName(entry.old_name) || !ParseDosName(entry.new_name)) continue;
    if (const std::optional<FileIdentity> file = identity(entry.old_name)) {
      record.entries.push_back({entry.old_name, entry.new_name, *file});
    }
  }
  return record;
}

std::optional<std::string> KeepUndoRecord(const std::vector<PlannedName>& plan) {
  const std::optional<std::string> folder = UndoFolderFromEnvironment();
  if (!folder) return "no folder for it (HOME is not set)";
  const std::optional<FileIdentity> directory = LstatIdentity(".");
  const std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
  if (!directory || !path) {
    return std::string("cannot name the current directory: ") + std::strerror(errno);
  }
  return UndoStore(*folder).Keep(UndoRecordOfPlan(plan, *directory, path.get(), LstatIdentity));
}

}  // namespace tarvine
