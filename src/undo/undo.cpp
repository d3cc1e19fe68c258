// SPDX-License-Identifier: MIT
#include "undo/undo.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <set>

#include "base/as_typed.h"
#include "directory/rename_record.h"
#include "reasons/rename_words.h"
#include "terminal/signals.h"
#include "undo/local_time.h"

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
  return !(refused.refusal == Refusal::kSystem && refused.error.gone());
}

std::string NoLongerTheFile(const UndoEntry& entry, IdentityRule rule) {
  return std::string(entry.new_name.view()) +
         (rule == IdentityRule::kInode ? " is no longer the renamed file"
                                       : " is no longer the renamed file, or changed since the run");
}

// The walk through a record, latest entry first, that a real undo and a
// dry one share; how an entry goes back, and how one left is told, are
// theirs.
class TakeBack {
 public:
  TakeBack(const UndoRecord& record, RenameMaker& renames, const UndoServices& services)
      : record_(record), renames_(renames), services_(services) {}
  TakeBack(const TakeBack&) = delete;
  TakeBack& operator=(const TakeBack&) = delete;
  virtual ~TakeBack() = default;

  bool IsRunsFile(const Lookup& found, const UndoEntry& entry) const {
    return found.file && IsSameFile(*found.file, entry.file, record_.rule, record_.written);
  }

  // What the renames made of renaming `from` to `to`.
  RenameRecord Rename(std::string_view from, std::string_view to) const {
    RenameRecord rename;
    rename.old_name = from;
    rename.new_name = to;
    renames_.Make(rename);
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
      if (now.error.failed() && !now.error.gone()) return {Taken::kLeft, SystemReason(now.error)};
      return {Taken::kNotHere, NoLongerTheFile(entry, record_.rule)};
    }
    return GoBack(entry, old_name_holds_it);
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
      TellNotBack(result, arrow, AsTyped(taken.reason));
    }
    // Kept in table order, as the run made them.
    std::reverse(result.left.entries.begin(), result.left.entries.end());
    result.took_any = back + not_back > 0;
    // A directory told by its path may be another card's, mounted where this
    // one is: a run none of whose files is here is not this card's.
    result.none_here = record_.rule == IdentityRule::kKeptFacts && not_back > 0 && !any_here;
    result.left.state =
        result.left.entries.empty() ? RecordState::kUndone : RecordState::kPartlyUndone;
    result.out += Counted(back, back + not_back) + closing();
    result.exit_code = ToInt(not_back == 0 ? UndoExit::kAllBack : UndoExit::kSomeLeft);
    return result;
  }

 protected:
  // Takes `entry`, which is under its new name, back to its old name, where
  // `old_name_holds_it` tells whether that holds the run's file.
  virtual EntryResult GoBack(const UndoEntry& entry,
                             const std::function<bool()>& old_name_holds_it) = 0;
  // Tells of an entry not taken back, by `arrow`, for `reason`.
  virtual void TellNotBack(UndoResult& result, const std::string& arrow,
                           const std::string& reason) const = 0;
  // How the closing line goes on from "N of M entries".
  virtual const char* closing() const = 0;

  const UndoRecord& record_;
  RenameMaker& renames_;
  const UndoServices& services_;
};

// A real undo's: each entry renamed back, and looked at after the rename.
class RenameBack : public TakeBack {
 public:
  using TakeBack::TakeBack;

 private:
  EntryResult GoBack(const UndoEntry& entry,
                     const std::function<bool()>& old_name_holds_it) override {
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
  void TellNotBack(UndoResult& result, const std::string& arrow,
                   const std::string& reason) const override {
    result.err += "tarvine: not renamed back: " + arrow + ": " + reason + "\n";
  }
  const char* closing() const override { return " renamed back.\n"; }
};

// A dry undo's: each rename back judged against the names as the renames
// back before it would have left them, by renames that cannot write.
class JudgeBack : public TakeBack {
 public:
  using TakeBack::TakeBack;

 private:
  EntryResult GoBack(const UndoEntry& entry,
                     const std::function<bool()>& /*old_name_holds_it*/) override {
    const std::string old_name(entry.old_name.view());
    const Lookup found = services_.look_up(old_name);
    if (!freed_.contains(old_name)) {
      if (IsRunsFile(found, entry)) return {};
      if (found.file || taken_.contains(old_name)) return {Taken::kLeft, TakenReason(old_name)};
      if (!found.error.gone()) return {Taken::kLeft, SystemReason(found.error)};
    }
    const RenameRecord rename = Rename(entry.new_name.view(), old_name);
    if (!rename.renamed()) return NotBack(rename);
    freed_.insert(rename.old_name);
    freed_.erase(old_name);
    taken_.insert(old_name);
    return {Taken::kBack, ""};
  }

  void TellNotBack(UndoResult& result, const std::string& arrow,
                   const std::string& reason) const override {
    result.out += arrow + "  not renamed back: " + reason + "\n";
  }
  const char* closing() const override {
    return " would be renamed back; nothing was renamed (dry run).\n";
  }

  // The names the renames back so far would have freed and taken.
  std::set<std::string> freed_;
  std::set<std::string> taken_;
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
  if (LocalTime(seconds, local)) {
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

UndoServices UndoServicesHere() { return {LookUp, PendingStopSignal}; }

UndoResult TakeBackRun(const UndoRecord& record, RenameMaker& renames,
                       const UndoServices& services) {
  return RenameBack(record, renames, services).Run();
}

UndoResult JudgeTakingBackRun(const UndoRecord& record, const UndoServices& services) {
  const std::unique_ptr<RenameMaker> judged = DryRenameMaker();
  return JudgeBack(record, *judged, services).Run();
}

namespace {

class RealUndoing : public Undoing {
 public:
  RealUndoing(std::string folder, std::unique_ptr<RenameMaker> renames, UndoServices services)
      : records_(WritableRecords(std::move(folder))),
        renames_(std::move(renames)),
        services_(std::move(services)) {}
  const UndoRecords& records() const override { return *records_; }
  UndoResult TakeBack(const FoundRecord& found) const override {
    UndoResult result = TakeBackRun(found.record, *renames_, services_);
    if (result.signal == 0 && !result.left.entries.empty()) {
      result.err += StillToUndo(found, result.left);
    }
    return result;
  }

 private:
  std::unique_ptr<UndoRecords> records_;
  std::unique_ptr<RenameMaker> renames_;
  UndoServices services_;
};

class DryUndoing : public Undoing {
 public:
  DryUndoing(std::string folder, UndoServices services)
      : records_(ReadOnlyRecords(std::move(folder))), services_(std::move(services)) {}
  const UndoRecords& records() const override { return *records_; }
  UndoResult TakeBack(const FoundRecord& found) const override {
    return JudgeTakingBackRun(found.record, services_);
  }

 private:
  std::unique_ptr<UndoRecords> records_;
  UndoServices services_;
};

}  // namespace

std::unique_ptr<Undoing> RealUndo(std::string folder, std::unique_ptr<RenameMaker> renames,
                                  UndoServices services) {
  return std::make_unique<RealUndoing>(std::move(folder), std::move(renames),
                                       std::move(services));
}

std::unique_ptr<Undoing> DryUndo(std::string folder, UndoServices services) {
  return std::make_unique<DryUndoing>(std::move(folder), std::move(services));
}

std::unique_ptr<Undoing> RealUndoHere(std::string folder) {
  return RealUndo(std::move(folder), RealRenameMaker(), UndoServicesHere());
}

std::unique_ptr<Undoing> DryUndoHere(std::string folder) {
  return DryUndo(std::move(folder), UndoServicesHere());
}

UndoResult TakeBackLatestRun(const Undoing& undo, IdentityRule rule,
                             const FileIdentity& directory, const std::string& path) {
  const UndoRecords& records = undo.records();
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
    UndoResult result = undo.TakeBack(found);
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
    if (const std::optional<std::string> failure = records.Leave(found.name, result.left)) {
      result.err += "tarvine: the undo record is not written again: " + *failure + "\n";
    }
    return result;
  }
}

UndoResult TakeBackLatestRun(UndoingHere undoing) {
  const std::optional<std::string> folder = UndoFolderFromEnvironment();
  if (!folder) {
    return Failed(UndoExit::kRecordUnreadable,
                  std::string("tarvine: cannot undo: no folder for the undo records (") +
                      UndoFolderVariable() + " is not set); nothing was renamed back");
  }
  const DirectoryHere here = LookAtTheDirectoryHere();
  // Without them, no record can be told for this directory's.
  if (here.error.failed() || here.file_system.error.failed()) {
    const SystemError error = here.file_system.error.failed() ? here.file_system.error : here.error;
    return Failed(UndoExit::kRecordUnreadable,
                  "tarvine: cannot undo: cannot read the current directory: " + error.text());
  }
  return TakeBackLatestRun(*undoing(*folder), here.file_system.rule, here.identity, here.path);
}

}  // namespace tarvine
