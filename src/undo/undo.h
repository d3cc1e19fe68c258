// SPDX-License-Identifier: MIT
// Taking a run back. Which of a record's renames happened is read from the
// directory itself, by looking up each of the run's names: an entry whose
// new name holds the run's file goes back, one whose old name holds it was
// not renamed (or is back already) and is passed over, and one refused in
// the run is passed over without a look. The rest stay as they are: what
// cannot go back for a reason that may pass (its old name taken, no
// permission, an I/O error) stays in the record for the next undo, and an
// entry whose file is gone or is no longer the run's is dropped with its
// reason. Each goes back through the same no-replace renames as any rename,
// latest first, onto an old name free exactly: a name that differs from it
// only in case is no obstacle, as the directory held both before the run.
// Only the run's names are looked up: the directory is never read.
#ifndef TARVINE_UNDO_UNDO_H_
#define TARVINE_UNDO_UNDO_H_

#include <functional>
#include <string>
#include <string_view>

#include "directory/rename_maker.h"
#include "undo/file_identity.h"
#include "undo/undo_record.h"
#include "undo/undo_records.h"

namespace tarvine {

enum class UndoExit : int {
  kAllBack = 0,           // every entry the run renamed is back
  kSomeLeft = 1,          // some were left as they are, each with its reason
  kNothingToUndo = 3,     // no run of this directory left to take back
  kRecordUnreadable = 6,  // the records could not be read, or one is refused; nothing changed
};

// What taking back asks of the platform.
struct UndoServices {
  RenameMaker& renames;
  // What a name of the current directory holds now.
  std::function<Lookup(std::string_view name)> look_up;
  // A stop signal that has come, or 0.
  std::function<int()> pending_stop_signal;
};

// The services on the current directory: `renames`, a real run's or a dry
// one's, statx(2), and the stop signals the program notes.
UndoServices LinuxUndoServices(RenameMaker& renames);

struct UndoResult {
  std::string notice;  // for standard error, before the list
  std::string out;     // for standard output
  std::string err;     // for standard error, after it
  int exit_code = static_cast<int>(UndoExit::kAllBack);
  int signal = 0;  // a stop signal that ended it: the process must die of it
  // The record as the undo leaves it: the entries still to take back,
  // undone when none is left. For a run that was not stopped.
  UndoRecord left;
  // Whether any entry was back, left or dropped: a run all of whose
  // renames were refused or are back already has nothing to take back.
  bool took_any = false;
  // Whether the run is another directory's: told by what is kept, not one
  // of the files it renamed is under its new name or its old.
  bool none_here = false;
};

// Takes back `record`'s renames in the current directory, latest first: on
// standard output "NEW -> OLD" for each entry renamed back, on standard
// error "tarvine: not renamed back: NEW -> OLD: REASON" for each left as it
// is, then "N of M entries renamed back.", M counting the entries the run
// had renamed. A dry run renames nothing and lists each entry on standard
// output, a refusal as "NEW -> OLD  not renamed back: REASON". A stop
// signal is looked for before each rename; once one has come nothing more
// is renamed, there is no closing line, and the result carries the signal.
UndoResult TakeBackRun(const UndoRecord& record, const UndoServices& services, bool dry_run);

// Takes back the newest run of the current directory, `directory` named
// `path`, whose files are told by `rule`, in `records` that is not undone,
// and leaves its record there as the undo leaves it (not one a signal
// stopped: the next call goes on where it ended). A run an
// earlier undo left unfinished is announced as taken up; a run left with
// entries to take back gets "tarvine: N renames of the run of DATE TIME are
// still to undo" at the end. A run with nothing to take back is marked
// undone and the one before it taken. A run none of whose files is here, of
// a directory told by its path, is another card's that was mounted at the
// same place: it is left whole, without a word, and the one before it
// taken. "tarvine: nothing to undo here" when no run is left,
// kNothingToUndo. A record that cannot be read or is refused gets its line
// on standard error and kRecordUnreadable, and nothing is renamed: an older
// run is never taken back before a newer one.
UndoResult TakeBackLatestRun(const UndoRecords& records, IdentityRule rule,
                             const FileIdentity& directory, const std::string& path,
                             const UndoServices& services, bool dry_run);

// The same on the current directory, with the records in the folder the
// environment names. A dry undo's renames only judge, and its records are
// only read: both chosen here, so neither can be a real undo's.
UndoResult TakeBackLatestRun(bool dry_run);

}  // namespace tarvine

#endif  // TARVINE_UNDO_UNDO_H_
