// SPDX-License-Identifier: MIT
// The record of one real run, kept so that the run can be taken back: the
// directory it renamed in, and its plan in table order, each entry with the
// file it held. A record is read back from disk, so it is untrusted input:
// Parse accepts exactly what Serialize writes and nothing else.
//
// The text, one field per line, each line ended by a line feed:
//
//   tarvine undo record 2
//   directory DEVICE INODE PATH
//   state pending                      (or "undone")
//   entries COUNT
//   entry DEVICE INODE OLD NEW         (COUNT lines, in table order)
//   checksum HEX
//
// Numbers are decimal without leading zeros. OLD and NEW are valid 8.3
// names, which hold no blank. PATH may hold any byte but NUL: every byte
// outside "!" to "~", and "%" itself, is written as "%" and two upper-case
// hexadecimal digits, so the path is one word and no byte of it can break a
// line. HEX is the 16 lower-case hexadecimal digits of the MurmurHash64A
// hash (seed 0) of every byte before the checksum line: a record edited by
// hand or partly overwritten does not match it. Version 1 differs only in
// its checksum, the 64-bit FNV-1a hash of the same bytes, and is still read.
#ifndef TARVINE_COMMAND_UNDO_RECORD_H_
#define TARVINE_COMMAND_UNDO_RECORD_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "command/file_identity.h"

namespace tarvine {

inline constexpr int kUndoRecordVersion = 2;
// A run renames at most as many entries as the table holds.
inline constexpr std::size_t kMaxUndoEntries = 3000;

struct UndoEntry {
  Text<12> old_name;
  Text<12> new_name;
  FileIdentity file;  // what the old name held before the run

  friend bool operator==(const UndoEntry&, const UndoEntry&) = default;
};

struct UndoRecord {
  FileIdentity directory;
  std::string directory_path;  // for messages; never empty, no NUL
  bool undone = false;
  std::vector<UndoEntry> entries;  // table order

  friend bool operator==(const UndoRecord&, const UndoRecord&) = default;
};

// The record's text. `record` must hold what Parse accepts: a path without
// NUL, at most kMaxUndoEntries entries, every name a valid 8.3 name.
std::string SerializeUndoRecord(const UndoRecord& record);

enum class RecordFault {
  kNone,
  kDamaged,       // not exactly a record of this version, or its checksum fails
  kOtherVersion,  // a record, but of a version this program cannot read
};

struct ParsedUndoRecord {
  RecordFault fault = RecordFault::kNone;
  std::string detail;  // what is wrong, in plain words, for a fault
  UndoRecord record;   // for kNone only
};

// Reads a record's text. Anything that is not exactly what
// SerializeUndoRecord writes is kDamaged (an empty or cut text, a field out
// of place, a number with a sign or leading zero, a name that is not a valid
// 8.3 name, a path byte written in the wrong form, more entries than a run
// can have, a checksum that does not match); a first line of another
// version's number is kOtherVersion, whatever follows it.
ParsedUndoRecord ParseUndoRecord(std::string_view text);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_UNDO_RECORD_H_
