// SPDX-License-Identifier: MIT
// The folder of a user's undo records: one file per real run, written whole
// under a temporary name and then renamed into place, so that a record is
// whole or absent; only the newest kKeptRecords are kept. A record's file
// name says when it was written, by which process, and for which directory:
//
//   TIME-PID-KEY.undo
//
// TIME is 20 digits of nanoseconds, later than every record already there,
// and PID 10 digits, so names sort by age and two runs never share one.
// KEY is 16 lower-case hexadecimal digits of the hash of what tells the
// directory: under kInode its file system, device, inode and birth, under
// kKeptFacts its file system and path. (The version before named it
// DEVICE-INODE, or 0-0 for every directory found by its path; such names
// are still read.) An undo reads only the records of its own directory's
// key, so that no record of another, damaged or not, stops it. The key
// only narrows the search: a record is believed only for what its own
// checked content says. The folder and each
// record are used only where they are the user's and nobody else may write
// them. Nothing is synced to disk; a record lost to a crash only means that
// run cannot be undone.
#ifndef TARVINE_UNDO_UNDO_STORE_H_
#define TARVINE_UNDO_UNDO_STORE_H_

#include <cstddef>
#include <optional>
#include <string>

#include "undo/file_identity.h"
#include "undo/record_files.h"
#include "undo/undo_record.h"

namespace tarvine {

inline constexpr std::size_t kKeptRecords = 100;

// The folder of the records on Linux: "tarvine" in `xdg_state_home` when
// that is an absolute path, else in `home` + "/.local/state" (a relative or
// empty XDG_STATE_HOME counts as unset). Nothing without an absolute home.
std::optional<std::string> UndoFolder(const char* xdg_state_home, const char* home);

// What a search of the folder found.
struct FoundRecord {
  enum class Outcome {
    kFound,       // `record`, from the file `name`
    kNone,        // no record of the directory that is not undone
    kUnreadable,  // the folder or a record file could not be read: `detail`
    kRefused,     // the record file `name` is no record this program takes: `fault`, `detail`
  };
  Outcome outcome = Outcome::kNone;
  std::string name;        // the record's file name, for kFound and kRefused
  std::string path;        // the record's path, for kFound and kRefused
  std::string detail;      // why, in plain words, for kUnreadable and kRefused
  std::uint64_t kept = 0;  // when the record was kept, in nanoseconds since 1970, for kFound
  RecordFault fault = RecordFault::kNone;
  UndoRecord record;
};

// The records as an undo reads them: nothing of this class writes, so a
// dry undo, given only this, cannot change a record.
class RecordFolder {
 public:
  explicit RecordFolder(std::string folder) : folder_(std::move(folder)) {}

  const std::string& folder() const { return folder_; }

  // The newest record that is not undone of `directory`, the current one,
  // named `path`, whose files are told by `rule`, written before the record
  // file `older_than` when that is not empty. A record file of its key that
  // cannot be read, or that Parse refuses, ends the search there rather than
  // let an older run be taken back before it. A record file that vanishes
  // meanwhile (another process dropped it), or whose content names another
  // directory, is passed over.
  FoundRecord FindLatestNotUndone(IdentityRule rule, const FileIdentity& directory,
                                  const std::string& path,
                                  const std::string& older_than = "") const;

 private:
  std::string folder_;
};

// The records as a real run keeps them and a real undo writes them again.
class UndoStore {
 public:
  explicit UndoStore(std::string folder, std::size_t kept = kKeptRecords)
      : records_(std::move(folder)), kept_(kept) {}

  const std::string& folder() const { return records_.folder(); }
  const RecordFolder& records() const { return records_; }

  // Writes `record` whole as the newest record, under the file name it
  // sets `name` to, making the folder and its missing parents, each the
  // user's alone, first, then removes the oldest records beyond the kept
  // number. Nothing on success, otherwise why not, in plain words whose
  // bytes are safe on a terminal; no record is kept then, and no temporary
  // file is left.
  std::optional<std::string> Keep(const UndoRecord& record, std::string& name) const;

  // Writes the record file `name` again, whole, as `record`. Nothing on
  // success, otherwise why not, as for Keep; the file stays as it was then.
  std::optional<std::string> Rewrite(const std::string& name, const UndoRecord& record) const;

 private:
  RecordFolder records_;
  std::size_t kept_;
};

}  // namespace tarvine

#endif  // TARVINE_UNDO_UNDO_STORE_H_
