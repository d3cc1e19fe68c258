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
#include <memory>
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

// What taking back asks of the platform besides its renames.
struct UndoServices {
  // What a name of the current directory holds now.
  std::function<Lookup(std::string_view name)> look_up;
  // A stop signal that has come, or 0.
  std::function<int()> pending_stop_signal;
};

// The services on the current directory: LookUp, and the stop signals the
// program notes.
UndoServices UndoServicesHere();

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

// Takes back `record`'s renames in the current directory through
// `renames`, latest first: on standard output "NEW -> OLD" for each entry
// renamed back, on standard error "tarvine: not renamed back: NEW -> OLD:
// REASON" for each left as it is, then "N of M entries renamed back.", M
// counting the entries the run had renamed. A stop signal is looked for
// before each rename; once one has come nothing more is renamed, there is
// no closing line, and the result carries the signal.
UndoResult TakeBackRun(const UndoRecord& record, RenameMaker& renames,
                       const UndoServices& services);

// The same judged, as a dry undo does: each rename back only judged, by
// renames that cannot write, against the names the renames back before it
// would have left; every entry listed on standard output, a refusal as
// "NEW -> OLD  not renamed back: REASON".
UndoResult JudgeTakingBackRun(const UndoRecord& record, const UndoServices& services);

// A real undo or a dry one, each built in one place with what it may use:
// a dry undo holds no renames that write and no records it could write.
class Undoing {
 public:
  virtual ~Undoing() = default;
  virtual const UndoRecords& records() const = 0;
  // Takes back the run `found` holds, or judges taking it back.
  virtual UndoResult TakeBack(const FoundRecord& found) const = 0;
};

// A real undo: its renames back made by `renames`, the records in `folder`
// written again as it leaves them, and at the end of a run left with
// entries to take back, "tarvine: N renames of the run of DATE TIME are
// still to undo".
std::unique_ptr<Undoing> RealUndo(std::string folder, std::unique_ptr<RenameMaker> renames,
                                  UndoServices services);
// A dry undo: its renames back judged, the records in `folder` only read.
std::unique_ptr<Undoing> DryUndo(std::string folder, UndoServices services);

// Takes back the newest run of the current directory, `directory` named
// `path`, whose files are told by `rule`, in `undo`'s records that is not
// undone, and leaves its record there as the undo leaves it (not one a
// signal stopped: the next call goes on where it ended). A run an earlier
// undo left unfinished is announced as taken up. A run with nothing to take
// back is marked undone and the one before it taken. A run none of whose
// files is here, of a directory told by its path, is another card's that
// was mounted at the same place: it is left whole, without a word, and the
// one before it taken. "tarvine: nothing to undo here" when no run is left,
// kNothingToUndo. A record that cannot be read or is refused gets its line
// on standard error and kRecordUnreadable, and nothing is renamed: an older
// run is never taken back before a newer one.
UndoResult TakeBackLatestRun(const Undoing& undo, IdentityRule rule,
                             const FileIdentity& directory, const std::string& path);

// The undo of the current directory with the records in `folder`: real
// (its renames made by the system) or dry.
using UndoingHere = std::unique_ptr<Undoing> (*)(std::string folder);
std::unique_ptr<Undoing> RealUndoHere(std::string folder);
std::unique_ptr<Undoing> DryUndoHere(std::string folder);

// The same on the current directory, with the records in the folder the
// environment names, by the undo `undoing` builds.
UndoResult TakeBackLatestRun(UndoingHere undoing);

}  // namespace tarvine

#endif  // TARVINE_UNDO_UNDO_H_
