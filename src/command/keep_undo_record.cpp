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

UndoRecord UndoRecordOfRenames(const std::vector<AcceptedRename>& renames,
                               const FileIdentity& directory, std::string path,
                               const IdentityFn& identity) {
  UndoRecord record{directory, std::move(path), false, {}};
  for (const AcceptedRename& rename : renames) {
    const std::string old_name(rename.old_name.view());
    const std::string new_name(rename.new_name.view());
    if (!ParseDosName(old_name) || !ParseDosName(new_name)) continue;
    if (const std::optional<FileIdentity> file = identity(old_name)) {
      record.entries.push_back({old_name, new_name, *file});
    }
  }
  return record;
}

std::optional<std::string> KeepUndoRecord(const std::vector<AcceptedRename>& renames) {
  const std::optional<std::string> folder = UndoFolderFromEnvironment();
  if (!folder) return "no folder for it (HOME is not set)";
  const std::optional<FileIdentity> directory = LstatIdentity(".");
  const std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
  if (!directory || !path) {
    return std::string("cannot name the current directory: ") + std::strerror(errno);
  }
  return UndoStore(*folder).Keep(
      UndoRecordOfRenames(renames, *directory, path.get(), LstatIdentity));
}

}  // namespace tarvine
