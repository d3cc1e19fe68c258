// SPDX-License-Identifier: MIT
#include "command/keep_undo_record.h"

#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "command/undo_store.h"
#include "platform/dos_names.h"

namespace tarvine {

// Turns the renames a run is about to make into an undo record and stores it. KeepUndoRecord finds
// the folder, the identity of "." and its path, has UndoRecordOfRenames build the entries, and
// hands the result to UndoStore. Each entry's file is looked up through an identity function, here
// the one IdentityAsRead makes from the searched directory and the device of ".".
UndoRecord UndoRecordOfRenames(const std::vector<AcceptedRename>& renames,
                               const FileIdentity& directory, std::string path,
                               const IdentityFn& identity) {
  UndoRecord record{directory, std::move(path), false, {}};
  record.entries.reserve(renames.size());
  for (const AcceptedRename& rename : renames) {
    // A record with any other name could not be read back.
    assert(IsDosName(rename.old_name));
    if (!IsDosName(rename.new_name)) continue;
    if (const std::optional<FileIdentity> file = identity(rename.old_name)) {
      record.entries.push_back({rename.old_name, rename.new_name, *file});
    }
  }
  return record;
}

std::optional<std::string> KeepUndoRecord(const std::vector<AcceptedRename>& renames,
                                          const LinuxDirectory& directory) {
  const std::optional<std::string> folder = UndoFolderFromEnvironment();
  if (!folder) return "no folder for it (HOME is not set)";
  const std::optional<FileIdentity> here = LstatIdentity(".");
  // getcwd with a null buffer allocates the path with malloc, so it has to be released with free,
  // not delete.
  const std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
  if (!here || !path) {
    return std::string("cannot name the current directory: ") + std::strerror(errno);
  }
  return UndoStore(*folder).Keep(UndoRecordOfRenames(renames, *here, path.get(),
                                                     IdentityAsRead(directory, here->device)));
}

}  // namespace tarvine
