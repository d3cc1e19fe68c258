// SPDX-License-Identifier: MIT
#include "command/undo.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "command/run_report.h"
#include "platform/cp437.h"
#include "platform/rename_record.h"
#include "platform/signals.h"

namespace tarvine {
namespace {

constexpr int ToInt(UndoExit code) { return static_cast<int>(code); }

// A taken name is the entry's own old name, whoever holds it now.
std::string UndoRefusalReason(const RenameRecord& record) {
  if (record.refusal == Refusal::kTaken) return record.new_name + " is taken";
  return RefusalReason(record);
}

std::string NoLongerTheFile(const UndoEntry& entry) {
  return std::string(entry.new_name.view()) + " is no longer the renamed file";
}

bool NothingToTakeBack(const UndoRecord& record, const IdentityFn& identity) {
  for (const UndoEntry& entry : record.entries) {
    if (identity(entry.old_name) != entry.file) return false;
  }
  return true;
}

// The lines of one run taken back, as they come.
class Report {
 public:
  explicit Report(bool dry_run) : dry_run_(dry_run) {}

  void Back(const UndoEntry& entry) {
    ++back_;
    result_.out += RenameArrow(entry.new_name, entry.old_name) + "\n";
  }
  void Left(const UndoEntry& entry, const std::string& reason) {
    ++left_;
    const std::string arrow = RenameArrow(entry.new_name, entry.old_name);
    if (dry_run_) {
      result_.out += arrow + "  not renamed back: " + GlyphsUtf8(reason) + "\n";
    } else {
      result_.err += "tarvine: not renamed back: " + arrow + ": " + GlyphsUtf8(reason) + "\n";
    }
  }
  void Note(const std::string& line) { result_.err += line + "\n"; }

  UndoResult Stopped(int signal) {
    result_.signal = signal;
    return result_;
  }
  UndoResult Finished() {
    result_.out +=
        Counted(back_, back_ + left_) +
        (dry_run_ ? " would be renamed back; nothing was renamed (dry run).\n" : " renamed back\n");
    result_.exit_code = ToInt(left_ == 0 ? UndoExit::kAllBack : UndoExit::kSomeLeft);
    return result_;
  }

 private:
  bool dry_run_;
  std::size_t back_ = 0;
  std::size_t left_ = 0;
  UndoResult result_;
};

// Takes one entry back from its new name; one the run never renamed, whose
// old name still holds it, is passed over without a word. The new name is
// looked at as the directory was read before the first rename back, the
// old name only when the new one does not take the entry back, as most
// entries of a run were renamed. Only the rename itself can tell which file
// it moved: if another program put a file under the new name since the
// read, that file goes back where it was found.
void TakeBackEntry(const UndoEntry& entry, const UndoServices& services, bool dry_run,
                   Report& report) {
  const auto never_renamed = [&] { return services.identity(entry.old_name) == entry.file; };
  if (services.identity_as_read(entry.new_name) != entry.file) {
    if (never_renamed()) return;
    return report.Left(entry, NoLongerTheFile(entry));
  }
  const DosError code = services.files.Rename(entry.new_name, entry.old_name);
  if (code != DosError::kNone) {
    // Both names hold the entry where it has a second link under the new
    // name: it was never renamed.
    if (never_renamed()) return;
    return report.Left(entry, services.refusal_reason(code));
  }
  if (dry_run || services.identity(entry.old_name) == entry.file) return report.Back(entry);
  const DosError back = services.files.Rename(entry.old_name, entry.new_name);
  if (back != DosError::kNone) {
    report.Note("tarvine: another program's file under " + std::string(entry.new_name.view()) +
                " went to " + std::string(entry.old_name.view()) +
                " and could not go back: " + GlyphsUtf8(services.refusal_reason(back)));
  }
  report.Left(entry, NoLongerTheFile(entry));
}

UndoResult Failed(UndoExit code, const std::string& line) {
  return {"", line + "\n", ToInt(code), 0};
}

UndoResult Refused(const FoundRecord& found) {
  const std::string record = "the undo record " + GlyphsUtf8(found.path);
  const std::string what = found.fault == RecordFault::kOtherVersion
                               ? " is from another version of tarvine ("
                               : " is damaged (";
  return Failed(UndoExit::kRecordUnreadable, "tarvine: cannot undo: " + record + what +
                                                 GlyphsUtf8(found.detail) +
                                                 "); nothing was renamed back");
}

}  // namespace

UndoServices LinuxUndoServices(LinuxDirectory& directory, std::uint64_t device) {
  return {directory, LstatIdentity, IdentityAsRead(directory, device),
          [&directory](DosError /*code*/) { return UndoRefusalReason(directory.renames().back()); },
          PendingStopSignal, [&directory](const UndoRecord& record) {
            // Every entry is a match, so that the search takes each one's inode.
            SearchRecord found;
            for (DosError read = directory.FindFirst("*.*", found); read == DosError::kNone;
                 read = directory.FindNext(found)) {
            }
            directory.ExpectRenames(record.entries.size());
          }};
}

UndoResult TakeBackRun(const UndoRecord& record, const UndoServices& services, bool dry_run) {
  if (services.before_renames) services.before_renames(record);
  Report report(dry_run);
  for (auto entry = record.entries.rbegin(); entry != record.entries.rend(); ++entry) {
    if (const int signal = services.pending_stop_signal(); signal != 0) {
      return report.Stopped(signal);
    }
    TakeBackEntry(*entry, services, dry_run, report);
  }
  return report.Finished();
}

UndoResult TakeBackLatestRun(const UndoStore& store, const FileIdentity& directory,
                             const UndoServices& services, bool dry_run) {
  for (std::string older_than;;) {
    const FoundRecord found = store.FindLatestNotUndone(directory, older_than);
    switch (found.outcome) {
      case FoundRecord::Outcome::kNone:
        return Failed(UndoExit::kNothingToUndo, "tarvine: nothing to undo here");
      case FoundRecord::Outcome::kUnreadable:
        return Failed(UndoExit::kRecordUnreadable,
                      "tarvine: cannot undo: " + found.detail + "; nothing was renamed back");
      case FoundRecord::Outcome::kRefused:
        return Refused(found);
      case FoundRecord::Outcome::kFound:
        break;
    }
    if (NothingToTakeBack(found.record, services.identity)) {
      // Passed over the next time all the same, if it cannot be marked.
      if (!dry_run) (void)store.MarkUndone(found);
      older_than = found.name;
      continue;
    }
    UndoResult result = TakeBackRun(found.record, services, dry_run);
    if (dry_run || result.signal != 0) return result;
    if (const std::optional<std::string> failure = store.MarkUndone(found)) {
      result.err += "tarvine: the run is not marked undone: " + *failure + "\n";
    }
    return result;
  }
}

UndoResult TakeBackLatestRun(LinuxDirectory& directory, bool dry_run) {
  const std::optional<std::string> folder = UndoFolderFromEnvironment();
  if (!folder) {
    return Failed(UndoExit::kRecordUnreadable,
                  "tarvine: cannot undo: no folder for the undo records (HOME is not set); "
                  "nothing was renamed back");
  }
  struct stat here {};
  if (stat(".", &here) != 0) {
    return Failed(UndoExit::kRecordUnreadable,
                  std::string("tarvine: cannot undo: ") +
                      "cannot read the current directory: " + std::strerror(errno));
  }
  const FileIdentity identity{static_cast<std::uint64_t>(here.st_dev),
                              static_cast<std::uint64_t>(here.st_ino)};
  return TakeBackLatestRun(UndoStore(*folder), identity,
                           LinuxUndoServices(directory, identity.device), dry_run);
}

}  // namespace tarvine
