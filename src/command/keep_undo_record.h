// SPDX-License-Identifier: MIT
// The record a real run keeps before its first rename, so it can be taken
// back with --undo.
#ifndef TARVINE_COMMAND_KEEP_UNDO_RECORD_H_
#define TARVINE_COMMAND_KEEP_UNDO_RECORD_H_

#include <optional>
#include <string>
#include <vector>

#include "command/file_identity.h"
#include "command/undo_record.h"
#include "platform/linux_directory.h"
#include "platform/platform.h"

namespace tarvine {

// The record of a run about to make `renames` (table order), whose old names
// are the 8.3 names a search found, in the directory `directory`, named
// `path`: each entry with the file `identity` finds under its old name. Left
// out are entries whose new name is no valid 8.3 name (their rename is
// always refused) and entries whose old name holds nothing (gone: their
// rename fails).
UndoRecord UndoRecordOfRenames(const std::vector<AcceptedRename>& renames,
                               const FileIdentity& directory, std::string path,
                               const IdentityFn& identity);

// Keeps the record of a real run about to make `renames` in the
// current directory, which `directory` searched, in the folder the
// environment names. Nothing once it is kept; otherwise the reason for
// "tarvine: no undo record kept: REASON", its bytes safe on a terminal, and
// the run goes on without one. Never ends the process.
std::optional<std::string> KeepUndoRecord(const std::vector<AcceptedRename>& renames,
                                          const LinuxDirectory& directory);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_KEEP_UNDO_RECORD_H_
