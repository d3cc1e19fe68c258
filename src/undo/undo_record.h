// SPDX-License-Identifier: MIT
// The record of one real run, kept so that the run can be taken back: the
// directory it renamed in, how its files are told apart, when the record
// was first written, and its plan in table order, each entry with the file
// it held and what became of it. A record is read back from disk, so it is
// untrusted input: Parse accepts exactly what Serialize writes and nothing
// else, and the forms of the versions before.
//
// The text, one field per line, each line ended by a line feed:
//
//   tarvine undo record 4
//   directory FILESYSTEM DEVICE INODE BORN PATH
//   files RULE                  ("inode" or "kept")
//   written NANOSECONDS         (since 1970, before the first rename)
//   state STATE                 ("pending", "partial" once an undo left some, "undone")
//   entries COUNT
//   entry OUTCOME DEVICE INODE SIZE MODIFIED BORN OLD NEW   (COUNT lines, in table order)
//   checksum HEX
//
// FILESYSTEM is the directory's file system's own identity, 0 where it has
// none. On Windows FILESYSTEM and DEVICE are the volume's serial, INODE the
// 64-bit file index and BORN the creation time. OUTCOME is "planned" (the run has not said: it was killed),
// "renamed", "refused", or "left" (an undo could not take it back yet).
// Numbers are decimal without leading zeros; MODIFIED and BORN are
// nanoseconds since 1970, BORN 0 where the file system does not report it
// (nor keeps it: an overlay). OLD and NEW are valid 8.3 names, which hold
// no blank. PATH may hold any byte but NUL: every byte outside "!" to "~",
// and "%" itself, is written as "%" and two upper-case hexadecimal digits,
// so the path is one word and no byte of it can break a line. HEX is the
// 16 lower-case hexadecimal digits of the MurmurHash64A hash (seed 0) of
// every byte before the checksum line: a record edited by hand or partly
// overwritten does not match it.
//
// Version 3 has "directory DEVICE INODE PATH": it is read as on a file
// system of no identity, the directory's birth not known. Version 2 has
// besides no files or written line, its state is "pending" or "undone",
// and its entries are "entry DEVICE INODE OLD NEW": it is read as told by
// inode, written at no known time, every entry planned.
#ifndef TARVINE_UNDO_UNDO_RECORD_H_
#define TARVINE_UNDO_UNDO_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/limits.h"
#include "base/text.h"
#include "undo/file_identity.h"

namespace tarvine {

inline constexpr int kUndoRecordVersion = 4;

enum class Outcome : std::uint8_t {
  kPlanned,  // written before the renames; the directory tells how far a killed run went
  kRenamed,
  kRefused,
  kLeft,  // an undo could not take it back, for a reason that may pass
};

struct UndoEntry {
  Text<12> old_name;
  Text<12> new_name;
  FileIdentity file;  // what the old name held before the run
  Outcome outcome = Outcome::kPlanned;

  friend bool operator==(const UndoEntry&, const UndoEntry&) = default;
};

enum class RecordState : std::uint8_t { kPending, kPartlyUndone, kUndone };

struct UndoRecord {
  FileIdentity directory;
  std::string directory_path;  // never empty, no NUL
  IdentityRule rule = IdentityRule::kInode;
  std::uint64_t written = 0;  // nanoseconds since 1970; 0 where not known
  RecordState state = RecordState::kPending;
  std::vector<UndoEntry> entries;  // table order

  friend bool operator==(const UndoRecord&, const UndoRecord&) = default;
};

// The time a record is written with, by the clock the file systems stamp a
// file's birth with, to the nanosecond: no file born before it can have a
// later birth time. (One born within the same tick of the coarser clock
// that some stamp with can have an earlier one.)
std::uint64_t RecordTimeNow();

// The record's text. `record` must hold what Parse accepts: a path without
// NUL, at most kMaxNames entries, every name a valid 8.3 name.
std::string SerializeUndoRecord(const UndoRecord& record);

enum class RecordFault {
  kNone,
  kDamaged,       // not exactly a record of a version it reads, or its checksum fails
  kOtherVersion,  // a record, but of a version this program cannot read
};

struct ParsedUndoRecord {
  RecordFault fault = RecordFault::kNone;
  std::string detail;  // what is wrong, in plain words, for a fault
  UndoRecord record;   // for kNone only
};

// Reads a record's text. Anything that is not exactly what
// SerializeUndoRecord writes, or wrote in a version before, is kDamaged
// (an empty or cut text, a field out of place, a number with a sign or
// leading zero, a name that is not a valid 8.3 name, a path byte written in
// the wrong form, more entries than a run can have, a checksum that does
// not match); a first line of another version's number is kOtherVersion,
// whatever follows it.
ParsedUndoRecord ParseUndoRecord(std::string_view text);

}  // namespace tarvine

#endif  // TARVINE_UNDO_UNDO_RECORD_H_
