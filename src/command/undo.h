// SPDX-License-Identifier: MIT
// Taking a run back. Which of a record's renames happened is read from the
// directory itself, by the file each name holds: an entry whose old name
// still holds its file was not renamed (or is back already) and is passed
// over; one whose new name holds it goes back; one whose file is under
// neither name (saved over, moved, deleted) is left as it is. Each goes back
// through the same no-replace file services as any rename, latest first.
#ifndef TARVINE_COMMAND_UNDO_H_
#define TARVINE_COMMAND_UNDO_H_

#include <functional>
#include <string>

#include "command/file_identity.h"
#include "command/undo_record.h"
#include "command/undo_store.h"
#include "platform/dos_files.h"
#include "platform/linux_directory.h"

namespace tarvine {

enum class UndoExit : int {
  kAllBack = 0,           // every entry the run renamed is back
  kSomeLeft = 1,          // some were left as they are, each with its reason
  kNothingToUndo = 3,     // no run of this directory left to take back
  kRecordUnreadable = 6,  // the records could not be read, or one is refused; nothing changed
};

// What taking back asks of the platform.
struct UndoServices {
  DosFiles& files;
  // The file a name holds now.
  IdentityFn identity;
  // The file a name held as the directory was read before the first rename
  // back, where that tells more cheaply than `identity`. Only the rename
  // itself shows which file it moved, so what it moved is then looked at
  // with `identity`.
  IdentityFn identity_as_read;
  // Why `files` refused the rename it was last asked for, which gave `code`.
  std::function<std::string(DosError code)> refusal_reason;
  // A stop signal that has come, or 0.
  std::function<int()> pending_stop_signal;
  // Told of a run before the first of its renames back, if set.
  std::function<void(const UndoRecord& record)> before_renames;
};

// The services on the current directory through `directory`, a real one or
// one built for a dry run: lstat(2), the inodes of a search of every entry
// made before the renames back, the directory's own record of each
// refusal, and the stop signals the program notes.
UndoServices LinuxUndoServices(LinuxDirectory& directory, std::uint64_t device);

struct UndoResult {
  std::string out;  // for standard output
  std::string err;  // for standard error
  int exit_code = static_cast<int>(UndoExit::kAllBack);
  int signal = 0;  // a stop signal that ended it: the process must die of it
};

// Takes back `record`'s renames in the current directory, latest first: on
// standard output "NEW -> OLD" for each entry renamed back, on standard
// error "tarvine: not renamed back: NEW -> OLD: REASON" for each left as it
// is, then "N of M entries renamed back", M counting the entries the run had
// renamed. A dry run renames nothing and lists each entry on standard output,
// a refusal as "NEW -> OLD  not renamed back: REASON". A stop signal is
// looked for before each rename; once one has come nothing more is renamed,
// there is no closing line, and the result carries the signal.
UndoResult TakeBackRun(const UndoRecord& record, const UndoServices& services, bool dry_run);

// Takes back the newest run of `directory` in `store` that is not undone,
// and marks its record undone once every entry is back or left (not after a
// dry run, nor one a signal stopped: the next call goes on where it ended).
// A run with nothing to take back (every entry under its old name: it
// renamed nothing, or was taken back by a call that could not mark it) is
// marked undone and the one before it taken. "tarvine: nothing to undo here"
// when no run is left, kNothingToUndo. A record that cannot be read or is
// refused gets its line on standard error and kRecordUnreadable, and nothing
// is renamed: an older run is never taken back before a newer one.
UndoResult TakeBackLatestRun(const UndoStore& store, const FileIdentity& directory,
                             const UndoServices& services, bool dry_run);

// The same on the current directory through `directory`, with the records
// in the folder the environment names.
UndoResult TakeBackLatestRun(LinuxDirectory& directory, bool dry_run);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_UNDO_H_
