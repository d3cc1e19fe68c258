// SPDX-License-Identifier: MIT
// The records an undo works on: it finds there the run to take back, and
// leaves there what it did. A real undo writes each record again as it
// leaves it; a dry one is given records of a kind that holds no way to
// write, as its renames are.
#ifndef TARVINE_UNDO_UNDO_RECORDS_H_
#define TARVINE_UNDO_UNDO_RECORDS_H_

#include <memory>
#include <optional>
#include <string>

#include "undo/file_identity.h"
#include "undo/undo_record.h"
#include "undo/undo_store.h"

namespace tarvine {

class UndoRecords {
 public:
  virtual ~UndoRecords() = default;

  // As RecordFolder::FindLatestNotUndone.
  virtual FoundRecord FindLatestNotUndone(IdentityRule rule, const FileIdentity& directory,
                                          const std::string& path,
                                          const std::string& older_than) const = 0;

  // Leaves the record file `name` as `left` tells: nothing, or why it could
  // not be written, in plain words safe on a terminal.
  virtual std::optional<std::string> Leave(const std::string& name,
                                           const UndoRecord& left) const = 0;
};

// The records in `folder`, written again as the undo leaves each.
std::unique_ptr<UndoRecords> WritableRecords(std::string folder);
// The records in `folder`, only read, for a dry undo.
std::unique_ptr<UndoRecords> ReadOnlyRecords(std::string folder);

}  // namespace tarvine

#endif  // TARVINE_UNDO_UNDO_RECORDS_H_
