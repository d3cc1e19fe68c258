// SPDX-License-Identifier: MIT
#include "undo/undo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <set>

#include "base/as_typed.h"
#include "directory/rename_record.h"
#include "terminal/signals.h"

namespace tarvine {
namespace {

constexpr int ToInt(UndoExit code) { return static_cast<int>(code); }

// What became of one entry.
enum class Taken {
  kBack,
  kPassedOver,  // never renamed, or back already: nothing to say
  kLeft,        // for a reason that may pass: the next undo tries again
  kDropped,     // its file is gone or no longer the run's: never tried again
  kNotHere,     // the same, its file under neither of its names
};

struct EntryResult {
  Taken taken = Taken::kPassedOver;
  std::string reason;
};

// Whether a refusal of the rename back may pass: a name taken, permission
// that may be given, a file system that may recover. Only an entry gone
// for good is dropped.
bool MayPass(const RenameRecord& refused) {
  return !(refused.refusal == Refusal::kSystem && refused.error == ENOENT);
}

std::string NoLongerTheFile(const UndoEntry& entry, IdentityRule rule) {
  return std::string(entry.new_name.view()) +
         (rule == IdentityRule::kInode ? " is no longer the renamed file"
                                       : " is no longer the renamed file, or changed since the run");
}

class TakeBack {
 public:
  TakeBack(const UndoRecord& record, const UndoServices& services, bool dry_run)
      : record_(record), services_(services), dry_run_(dry_run) {}

  bool IsRunsFile(const Lookup& found, const UndoEntry& entry) const {
    return found.file && IsSameFile(*found.file, entry.file, record_.rule, record_.written);
  }

  // What the renames made of renaming `from` to `to`.
  RenameRecord Rename(std::string_view from, std::string_view to) const {
    RenameRecord rename;
    rename.old_name = from;
    rename.new_name = to;
    services_.renames.Make(rename);
    return rename;
  }

  // Why the old name `name` is no place to go back to. Where names are
  // claimed, an empty file there may be what an undo stopped (kill -9)
  // between its claim and its rename left.
  std::string TakenReason(std::string_view name) const {
    const std::string taken = std::string(name) + " is taken";
    if (record_.rule != IdentityRule::kKeptFacts || !services_.look_up(name).empty_file) {
      return taken;
    }
    return taken + " by an empty file, perhaps the claim of an undo that was stopped: remove it "
                   "once you have seen that it is empty";
  }

  std::string RefusalReasonBack(const RenameRecord& refused) const {
    // A name taken is the entry's own old name, whoever holds it now.
    if (refused.refusal == Refusal::kCreatedMeanwhile) return TakenReason(refused.new_name);
    return RefusalReason(refused);
  }

  // An entry whose rename back was refused: left for the next undo unless
  // the refusal can never pass.
  EntryResult NotBack(const RenameRecord& refused) const {
    return {MayPass(refused) ? Taken::kLeft : Taken::kDropped, RefusalReasonBack(refused)};
  }

  // Takes one entry back from its new name, onto its old name if that is
  // free exactly: the rename refuses a taken one by the file system's own
  // rule, and a dry run looks. An entry whose old name holds the run's file
  // was never renamed (or is back already, or has a second link under the
  // new name). Only the rename itself can tell which file it moved: if
  // another program put a file under the new name between the look at it
  // and the rename, that file goes back where it was found.
  EntryResult Entry(const UndoEntry& entry) {
    const auto old_name_holds_it = [&] {
      const Lookup old_name = services_.look_up(entry.old_name.view());
      return old_name.mount_point || IsRunsFile(old_name, entry);
    };
    const Lookup now = services_.look_up(entry.new_name.view());
    if (!IsRunsFile(now, entry)) {
      if (old_name_holds_it()) return {};
      if (now.error != 0 && now.error != ENOENT) return {Taken::kLeft, SystemReason(now.error)};
      return {Taken::kNotHere, NoLongerTheFile(entry, record_.rule)};
    }
    if (dry_run_) return DryRenameBack(entry);
    const RenameRecord rename = Rename(entry.new_name.view(), entry.old_name.view());
    if (!rename.renamed()) return old_name_holds_it() ? EntryResult{} : NotBack(rename);
    const Lookup moved = services_.look_up(entry.old_name.view());
    if (moved.file &&
        StillTheFileRenamed(*moved.file, entry.file, record_.rule, record_.written)) {
      return {Taken::kBack, ""};
    }
    const RenameRecord back = Rename(rename.new_name, rename.old_name);
    std::string reason = NoLongerTheFile(entry, record_.rule);
    if (!back.renamed()) {
      reason += "; another program's file under it went to " + rename.new_name +
                " and could not go back: " + RefusalReason(back);
    }
    return {Taken::kDropped, reason};
  }

  // A dry run's rename back judged against the names as the renames back
  // before it would have left them.
  EntryResult DryRenameBack(const UndoEntry& entry) {
    const std::string old_name(entry.old_name.view());
    const Lookup found = services_.look_up(old_name);
    if (!dry_freed_.contains(old_name)) {
      if (IsRunsFile(found, entry)) return {};
      if (found.file || dry_taken_.contains(old_name)) return {Taken::kLeft, TakenReason(old_name)};
      if (found.error != ENOENT) return {Taken::kLeft, SystemReason(found.error)};
    }
    const RenameRecord rename = Rename(entry.new_name.view(), old_name);
    if (!rename.renamed()) return NotBack(rename);
    dry_freed_.insert(rename.old_name);
    dry_freed_.erase(old_name);
    dry_taken_.insert(old_name);
    return {Taken::kBack, ""};
  }

  UndoResult Run() {
    UndoResult result;
    result.left = record_;
    result.left.entries.clear();
    std::size_t back = 0;
    std::size_t not_back = 0;
    bool any_here = false;
    for (auto entry = record_.entries.rbegin(); entry != record_.entries.rend(); ++entry) {
      if (entry->outcome == Outcome::kRefused) continue;
      if (const int signal = services_.pending_stop_signal(); signal != 0) {
        result.signal = signal;
        return result;
      }
      const EntryResult taken = Entry(*entry);
      any_here = any_here || taken.taken != Taken::kNotHere;
      const std::string arrow = RenameArrow(entry->new_name, entry->old_name);
      switch (taken.taken) {
        case Taken::kPassedOver:
          continue;
        case Taken::kBack:
          ++back;
          result.out += arrow + "\n";
          continue;
        case Taken::kLeft:
          result.left.entries.push_back(*entry);
          result.left.entries.back().outcome = Outcome::kLeft;
          break;
        case Taken::kDropped:
        case Taken::kNotHere:
          break;
      }
      ++not_back;
      if (dry_run_) {
        result.out += arrow + "  not renamed back: " + AsTyped(taken.reason) + "\n";
      } else {
        result.err += "tarvine: not renamed back: " + arrow + ": " + AsTyped(taken.reason) + "\n";
      }
    }
    // Kept in table order, as the run made them.
    std::reverse(result.left.entries.begin(), result.left.entries.end());
    result.took_any = back + not_back > 0;
    // A directory told by its path may be another card's, mounted where this
    // one is: a run none of whose files is here is not this card's.
    result.none_here = record_.rule == IdentityRule::kKeptFacts && not_back > 0 && !any_here;
    result.left.state =
        result.left.entries.empty() ? RecordState::kUndone : RecordState::kPartlyUndone;
    result.out += Counted(back, back + not_back) +
                  (dry_run_ ? " would be renamed back; nothing was renamed (dry run).\n"
                            : " renamed back.\n");
    result.exit_code = ToInt(not_back == 0 ? UndoExit::kAllBack : UndoExit::kSomeLeft);
    return result;
  }

 private:
  const UndoRecord& record_;
  const UndoServices& services_;
  bool dry_run_;
  // The names a dry run's renames back would have freed and taken.
  std::set<std::string> dry_freed_;
  std::set<std::string> dry_taken_;
};

UndoResult Failed(UndoExit code, const std::string& line) {
  UndoResult result;
  result.err = line + "\n";
  result.exit_code = ToInt(code);
  return result;
}

UndoResult Refused(const FoundRecord& found) {
  const std::string record = "the undo record " + AsTyped(found.path);
  const std::string what = found.fault == RecordFault::kOtherVersion
                               ? " is from another version of tarvine ("
                               : " is damaged (";
  return Failed(UndoExit::kRecordUnreadable, "tarvine: cannot undo: " + record + what +
                                                 AsTyped(found.detail) +
                                                 "); nothing was renamed back");
}

// When the run of `found` was, as "DATE TIME" in local time: when its record
// was kept, which its file name tells even where the record holds no time.
std::string RunTime(const FoundRecord& found) {
  const auto seconds = static_cast<std::time_t>(found.kept / 1000000000u);
  std::tm local{};
  char when[32] = "";
  if (localtime_r(&seconds, &local) != nullptr) {
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M", &local);
  }
  return when;
}

// "tarvine: N renames of the run of DATE TIME are still to undo", for a run
// an undo leaves with entries to take back.
std::string StillToUndo(const FoundRecord& found, const UndoRecord& left) {
  const std::size_t count = left.entries.size();
  return "tarvine: " + std::to_string(count) + (count == 1 ? " rename" : " renames") +
         " of the run of " + RunTime(found) + (count == 1 ? " is" : " are") + " still to undo\n";
}

}  // namespace

UndoServices LinuxUndoServices(RenameMaker& renames) {
  return {renames, LookUp, PendingStopSignal};
}

UndoResult TakeBackRun(const UndoRecord& record, const UndoServices& services, bool dry_run) {
  return TakeBack(record, services, dry_run).Run();
}

UndoResult TakeBackLatestRun(const UndoRecords& records, IdentityRule rule,
                             const FileIdentity& directory, const std::string& path,
                             const UndoServices& services, bool dry_run) {
  for (std::string older_than;;) {
    const FoundRecord found = records.FindLatestNotUndone(rule, directory, path, older_than);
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
    UndoResult result = TakeBackRun(found.record, services, dry_run);
    if (result.signal != 0) return result;
    if (result.none_here) {
      // Left whole, for when its card is here again.
      older_than = found.name;
      continue;
    }
    if (!result.took_any) {
      // Passed over the next time all the same, if it cannot be marked.
      (void)records.Leave(found.name, result.left);
      older_than = found.name;
      continue;
    }
    if (found.record.state == RecordState::kPartlyUndone) {
      result.notice = "tarvine: taking up the run of " + RunTime(found) +
                      ", which an earlier undo left unfinished\n";
    }
    if (!dry_run && !result.left.entries.empty()) result.err += StillToUndo(found, result.left);
    if (const std::optional<std::string> failure = records.Leave(found.name, result.left)) {
      result.err += "tarvine: the undo record is not written again: " + *failure + "\n";
    }
    return result;
  }
}

UndoResult TakeBackLatestRun(bool dry_run) {
  const std::optional<std::string> folder = UndoFolderFromEnvironment();
  if (!folder) {
    return Failed(UndoExit::kRecordUnreadable,
                  "tarvine: cannot undo: no folder for the undo records (HOME is not set); "
                  "nothing was renamed back");
  }
  const DirectoryHere here = LookAtTheDirectoryHere();
  // Without them, no record can be told for this directory's.
  if (here.error != 0 || here.file_system.error != 0) {
    const int error = here.file_system.error != 0 ? here.file_system.error : here.error;
    return Failed(UndoExit::kRecordUnreadable,
                  std::string("tarvine: cannot undo: cannot read the current directory: ") +
                      std::strerror(error));
  }
  const std::unique_ptr<RenameMaker> renames = RenameMakerFor(dry_run);
  return TakeBackLatestRun(*UndoRecordsFor(*folder, dry_run), here.file_system.rule,
                           here.identity, here.path, LinuxUndoServices(*renames), dry_run);
}

}  // namespace tarvine
