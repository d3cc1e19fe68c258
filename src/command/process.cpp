// SPDX-License-Identifier: MIT
#include "command/process.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/as_typed.h"
#include "command/directory_refusals.h"
#include "command/end_reason.h"
#include "command/options.h"
#include "command/run_report.h"
#include "command/screen_terminal.h"
#include "command/standard_output.h"
#include "command/usage.h"
#include "core/driver.h"
#include "platform/linux_platform.h"
#include "undo/file_identity.h"
#include "undo/keep_undo_record.h"
#include "undo/undo.h"

namespace tarvine {
namespace {

constexpr int ToInt(ExitCode code) { return static_cast<int>(code); }

// How the run ends once `what` has been written as `written` tells: by the
// signal that interrupted it, or with `exit_code` as the output leaves it.
RunResult AfterOutput(int exit_code, const Written& written, const char* what) {
  if (written.signal != 0) return {0, written.signal};
  return EndAfterOutput(exit_code, written.error, what);
}

// The same once lines went to standard error, where a failed write has no
// one left to tell.
RunResult AfterLines(int exit_code, const Written& told) {
  if (told.signal != 0) return {0, told.signal};
  return {exit_code};
}

// Writes the record again with what became of each entry; the line that
// says a record was not kept, or not finished, or nothing.
std::string FinishUndoRecord(UndoRecordKeeper& undo_record,
                             const std::optional<std::string>& record_not_kept,
                             const std::vector<RenameRecord>& renames) {
  if (record_not_kept) return "tarvine: no undo record kept: " + *record_not_kept + "\n";
  if (const std::optional<std::string> failure = undo_record.Finish(renames)) {
    return "tarvine: the undo record does not say what became of each entry: " + *failure + "\n";
  }
  return "";
}

// The lines for standard error after the screen, which would have cleared
// them away: how an option given in look-alikes was read, why the run ended
// (unless the lines would scroll the screen away), why the directory could
// not be read, each refusal made however the run ended, then
// `record_lines`.
std::string LinesAfterTheScreen(const Options& options, const LinuxPlatform& platform,
                                const RunResult& result, const std::string& end_reason,
                                const std::string& record_lines) {
  std::string lines = options.read_as;
  if (!ErrorsLandOnTheScreen(platform.output_status(), end_reason)) lines += end_reason;
  if (result.exit_code == ToInt(ExitCode::kDirectoryUnreadable)) {
    lines += std::string("tarvine: cannot read the current directory: ") +
             std::strerror(platform.directory().read_error()) + "; nothing was renamed\n";
  }
  if (!options.dry_run) {
    lines += RefusalLines(platform.directory().renames(), DirectoryWideErrors());
  }
  return lines + record_lines;
}

// The list after the screen: for --help the usage, for a dry run what would
// become of each entry, with --verbose what became of each; empty for none.
std::string ListAfterTheScreen(const Options& options, const LinuxPlatform& platform,
                               const std::vector<PlannedName>& plan, const RunResult& result) {
  const std::vector<RenameRecord>& renames = platform.directory().renames();
  if (options.help) return Usage();
  if (options.dry_run) {
    return result.exit_code == ToInt(ExitCode::kNameTooLong) ? DryRunLines(plan)
                                                             : DryRunLines(renames);
  }
  const bool reached_the_renames =
      result.signal != 0 || result.exit_code <= ToInt(ExitCode::kSomeRefused);
  return options.verbose && reached_the_renames ? VerboseLines(renames) : "";
}

// `path`, absolute, with every link on it resolved: as realpath(3) has it
// for the longest part that exists, and the rest as it stands.
std::string Resolved(const std::string& path) {
  for (std::size_t end = path.size(); end != std::string::npos && end > 0;
       end = path.rfind('/', end - 1)) {
    const std::unique_ptr<char, decltype(&std::free)> real(
        realpath(path.substr(0, end).c_str(), nullptr), &std::free);
    if (real) return real.get() + path.substr(end);
  }
  return path;
}

// Passes over each folder on `path` that is an entry of the current
// directory, `here`, found by stat through any link on the way.
void PassOverFoldersOn(const std::string& path, const FileIdentity& here,
                       LinuxDirectory& directory) {
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    const std::size_t slash = folder.rfind('/');
    struct stat parent {};
    if (stat(slash == 0 ? "/" : folder.substr(0, slash).c_str(), &parent) == 0 &&
        parent.st_dev == here.device && parent.st_ino == here.inode) {
      directory.PassOver(folder.substr(slash + 1));
    }
    if (end == std::string::npos) return;
  }
}

// The record folder, or a folder on its path, as an entry of the current
// directory is none of the run's: renamed, it would take every record
// with it. That is each folder on the path as named, links included, and
// each on the path the links lead to.
void PassOverTheRecordFolder(LinuxDirectory& directory) {
  const std::optional<std::string> folder = UndoFolderFromEnvironment();
  const Lookup here = LookUp(".");
  if (!folder || !here.file) return;
  PassOverFoldersOn(*folder, *here.file, directory);
  PassOverFoldersOn(Resolved(*folder), *here.file, directory);
}

// What the current directory tells of how the run ended.
EndFacts EndFactsHere(const LinuxPlatform& platform) {
  return {platform.directory().unlisted_names(),
          [](std::string_view name) { return LookUp(name).file.has_value(); }};
}

RunResult RunRenames(const Options& options) {
  LinuxPlatform platform(options.dry_run);
  PassOverTheRecordFolder(platform.directory());
  ProgramRun run(platform, options.arguments, options.help);

  const std::optional<std::vector<AcceptedRename>> renames = run.UpToTheRenames();
  // Kept before the first rename, so that a run cut short at any point can
  // be taken back as far as it went.
  UndoRecordKeeper undo_record;
  std::optional<std::string> record_not_kept;
  if (renames && !options.dry_run) {
    record_not_kept = undo_record.Keep(*renames, platform.directory());
  }
  const RunResult result = renames ? run.Renames(*renames) : run.ended();

  // Why a run that renamed nothing ended, from the state it ended with.
  const std::string end_reason =
      options.help ? "" : EndReason(run.program(), result, EndFactsHere(platform));
  // Only a run that stops on a name too long asks nothing of the
  // directory, so only its list needs the names planned.
  const std::vector<PlannedName> plan =
      options.dry_run && result.exit_code == ToInt(ExitCode::kNameTooLong)
          ? PlanNewNames(run.program())
          : std::vector<PlannedName>{};
  run.Finish();

  // Finished before any line is written: a reader that keeps a line
  // waiting, and a SIGKILL that follows a signal, must not leave a record
  // that cannot tie the files to the run.
  const std::string record_lines =
      FinishUndoRecord(undo_record, record_not_kept, platform.directory().renames());
  const Written told =
      WriteErr(LinesAfterTheScreen(options, platform, result, end_reason, record_lines));
  // The signal that cut the lines short is spent: nothing would end a wait
  // of the list for its reader.
  if (told.cut) return {0, told.signal};
  const Written list = WriteOut(ListAfterTheScreen(options, platform, plan, result));
  if (result.signal != 0) return {0, result.signal};
  // A signal that cut the last screen short ends the process as it would
  // have ended the run.
  const OutputStatus& output = platform.output_status();
  if (output.cut_by_signal != 0) return {0, output.cut_by_signal};
  // The help screen that --help asks for is no fault.
  const int exit_code = options.help ? ToInt(ExitCode::kAllRenamed) : result.exit_code;
  if (output.error != 0 && list.signal == 0) {
    return EndAfterOutput(exit_code, output.error, "the screen");
  }
  return AfterOutput(exit_code, list, options.help ? "the usage" : "the list");
}

RunResult RunUndo(bool dry_run) {
  const UndoResult result = TakeBackLatestRun(dry_run);
  // Once a signal has cut one text short, none that follows could end a
  // wait for its reader.
  const Written noticed = WriteErr(result.notice);
  if (noticed.cut) return {0, noticed.signal};
  const Written list = WriteOut(result.out);
  if (list.cut) return {0, list.signal};
  const Written told = WriteErr(result.err);
  if (result.signal != 0) return {0, result.signal};
  if (told.signal != 0) return {0, told.signal};
  return AfterOutput(result.exit_code, list, "the list");
}

}  // namespace

RunResult RunCommand(const std::vector<std::string>& arguments) {
  Options options = ReadOptions(arguments);
  if (options.help) {
    // --help is a run without words, and it is no dry run.
    Options help;
    help.help = true;
    help.read_as = std::move(options.read_as);
    options = std::move(help);
  } else if (!options.unknown_option.empty()) {
    return AfterLines(
        ToInt(ExitCode::kBadCommandLine),
        WriteErr("tarvine: unknown option: " + AsTyped(options.unknown_option) + "\n"));
  } else if (options.version) {
    if (const Written told = WriteErr(options.read_as); told.cut) return {0, told.signal};
    return AfterOutput(ToInt(ExitCode::kAllRenamed), WriteOut("tarvine " TARVINE_VERSION "\n"),
                       "the version");
  } else if (options.undo) {
    // Words would suggest an undo of only some entries, which it is not.
    if (!options.arguments.empty()) {
      return AfterLines(ToInt(ExitCode::kBadCommandLine),
                        WriteErr("tarvine: --undo takes back the whole of the last run here; it "
                                 "takes no mask, text or mode\n"));
    }
    if (const Written told = WriteErr(options.read_as); told.cut) return {0, told.signal};
    return RunUndo(options.dry_run);
  }
  return RunRenames(options);
}

}  // namespace tarvine
