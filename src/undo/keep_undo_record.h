// SPDX-License-Identifier: MIT
// The record a real run keeps before its first rename, so it can be taken
// back with --undo, and writes again with each entry's outcome once the run
// has ended.
#ifndef TARVINE_UNDO_KEEP_UNDO_RECORD_H_
#define TARVINE_UNDO_KEEP_UNDO_RECORD_H_

#include <optional>
#include <string>
#include <vector>

#include "directory/rename_record.h"
#include "directory/run_directory.h"
#include "undo/file_identity.h"
#include "undo/undo_record.h"
#include "undo/undo_store.h"

namespace tarvine {

// The record of a run about to make `renames` (table order), whose old names
// are the 8.3 names a search found, in the directory `directory`, named
// `path`, whose files are told by `rule`, written at `written`: each entry
// with the file `identity` finds under its old name. Left out are entries
// whose new name is no valid 8.3 name (their rename is always refused) and
// entries whose old name holds nothing (gone: their rename fails).
UndoRecord UndoRecordOfRenames(const std::vector<AcceptedRename>& renames,
                               const FileIdentity& directory, std::string path,
                               IdentityRule rule, std::uint64_t written,
                               const IdentityFn& identity);

// The record folder, or a folder on its path, is no entry of the run's
// when it is one of the current directory's `directory`: renamed, it would
// take every record with it.
void PassOverTheRecordFolder(RunDirectory& directory);

class UndoRecordKeeper {
 public:
  // Keeps the record of a real run about to make `renames` in the current
  // directory, which `directory` searched, in the folder the environment
  // names. Nothing once it is kept; otherwise the reason for "tarvine: no
  // undo record kept: REASON", its bytes safe on a terminal, and the run
  // goes on without one.
  std::optional<std::string> Keep(const std::vector<AcceptedRename>& renames,
                                  const RunDirectory& directory);

  // Writes the kept record again, in one write, with what became of each
  // entry as `made` (every rename asked for) tells, and where files are told
  // by what is kept of them, each renamed file as it is now; where every
  // rename was made and files are told by inode, the record as kept says
  // as much already. Nothing, or why not; nothing to do where no record was
  // kept.
  std::optional<std::string> Finish(const std::vector<RenameRecord>& made);

 private:
  std::optional<UndoStore> store_;  // once a record is kept
  std::string name_;
  UndoRecord record_;
};

}  // namespace tarvine

#endif  // TARVINE_UNDO_KEEP_UNDO_RECORD_H_
