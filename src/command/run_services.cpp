// SPDX-License-Identifier: MIT
#include "command/run_services.h"

#include <optional>

#include "command/directory_refusals.h"
#include "command/run_report.h"
#include "command/usage.h"
#include "rename/plan.h"
#include "undo/keep_undo_record.h"

namespace tarvine {
namespace {

// Supplies the record and the report a run works with, picked in ServicesFor from the options.
// Both record classes answer Keep and Finish; the reports turn the directory's renames, or a plan,
// into text and write nothing themselves. Two classes carry state from one call to a later one, so
// the order of calls matters: UndoRecordOfTheRun holds a failed Keep until Finish tells of it, and
// DryRunReport holds the plan made in NoteTheEnd until List prints it.
constexpr int ToInt(ExitCode code) { return static_cast<int>(code); }

class NoRecord : public RunRecord {
 public:
  void Keep(const std::vector<AcceptedRename>& /*renames*/,
            const RunDirectory& /*directory*/) override {}
  std::string Finish(const std::vector<RenameRecord>& /*made*/) override { return ""; }
};

class UndoRecordOfTheRun : public RunRecord {
 public:
  void Keep(const std::vector<AcceptedRename>& renames, const RunDirectory& directory) override {
    // A failure is only stored here: Keep returns nothing, so the run learns of it from the text
    // of Finish.
    not_kept_ = keeper_.Keep(renames, directory);
  }
  std::string Finish(const std::vector<RenameRecord>& made) override {
    // With nothing kept there is no record to complete, so the keeper's own Finish is not called.
    if (not_kept_) return "tarvine: no undo record kept: " + *not_kept_ + "\n";
    if (const std::optional<std::string> failure = keeper_.Finish(made)) {
      return "tarvine: the undo record does not say what became of each entry: " + *failure +
             "\n";
    }
    return "";
  }

 private:
  UndoRecordKeeper keeper_;
  std::optional<std::string> not_kept_;
};

class UsageReport : public RunReport {
 public:
  std::string Refusals(const RunDirectory& /*directory*/) const override { return ""; }
  std::string List(const RunDirectory& /*directory*/, const RunResult& /*result*/) const override {
    return Usage();
  }
  const char* list_name() const override { return "the usage"; }
};

// What would become of each entry. A run that stops on a name too long asks
// nothing of the directory, so only its list needs the names planned.
class DryRunReport : public RunReport {
 public:
  void NoteTheEnd(const Program& program, const RunResult& result) override {
    // Planned now because List is not handed the program.
    if (result.exit_code == ToInt(ExitCode::kNameTooLong)) plan_ = PlanNewNames(program);
  }
  std::string Refusals(const RunDirectory& /*directory*/) const override { return ""; }
  std::string List(const RunDirectory& directory, const RunResult& /*result*/) const override {
    return plan_ ? DryRunLines(*plan_) : DryRunLines(directory.renames());
  }
  const char* list_name() const override { return "the list"; }

 private:
  std::optional<std::vector<PlannedName>> plan_;
};

// Each refusal, and with --verbose what became of each entry.
class RealRunReport : public RunReport {
 public:
  explicit RealRunReport(bool verbose) : verbose_(verbose) {}
  std::string Refusals(const RunDirectory& directory) const override {
    return RefusalLines(directory.renames(), DirectoryWideErrors(directory.renames()));
  }
  std::string List(const RunDirectory& directory, const RunResult& result) const override {
    // A run ended by a signal counts as having got this far whatever its exit code; otherwise a
    // code above kSomeRefused leaves the verbose list out.
    const bool reached_the_renames =
        result.signal != 0 || result.exit_code <= ToInt(ExitCode::kSomeRefused);
    return verbose_ && reached_the_renames ? VerboseLines(directory.renames()) : "";
  }
  const char* list_name() const override { return "the list"; }

 private:
  bool verbose_;
};

}  // namespace

RunServices ServicesFor(const Options& options) {
  // --help renames nothing, so it is given renames that cannot.
  if (options.help) {
    // Tested first, so --help given together with --dry-run still prints the usage.
    return {DryRenameMaker(), std::make_unique<NoRecord>(), std::make_unique<UsageReport>()};
  }
  if (options.dry_run) {
    return {DryRenameMaker(), std::make_unique<NoRecord>(), std::make_unique<DryRunReport>()};
  }
  return {RealRenameMaker(), std::make_unique<UndoRecordOfTheRun>(),
          std::make_unique<RealRunReport>(options.verbose)};
}

}  // namespace tarvine
