// SPDX-License-Identifier: MIT
// Undo records for tests, built field by field with the defaults a run's
// own record has.
#ifndef TARVINE_TESTING_UNDO_RECORDS_H_
#define TARVINE_TESTING_UNDO_RECORDS_H_

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "undo/undo_record.h"

namespace tarvine::testing {

// Builds undo entries and records in memory from the few facts a test cares about. Entries from
// MakeUndoEntry go into the list that MakeUndoRecord takes. Unless told otherwise, an entry is
// planned and its record pending, with files told apart by inode.
inline UndoEntry MakeUndoEntry(const char* old_name, const char* new_name, FileIdentity file,
                               Outcome outcome = Outcome::kPlanned) {
  return {old_name, new_name, file, outcome};
}

// With `written` left at 0, IsSameFile cannot reject a file as born after the record, so a test of
// that rule must pass a time.
inline UndoRecord MakeUndoRecord(FileIdentity directory, std::string path,
                                 std::vector<UndoEntry> entries,
                                 IdentityRule rule = IdentityRule::kInode,
                                 std::uint64_t written = 0,
                                 RecordState state = RecordState::kPending) {
  UndoRecord record;
  record.directory = directory;
  record.directory_path = std::move(path);
  record.rule = rule;
  record.written = written;
  record.state = state;
  record.entries = std::move(entries);
  return record;
}

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_UNDO_RECORDS_H_
