// SPDX-License-Identifier: MIT
#include "command/process.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/as_typed.h"
#include "command/end_reason.h"
#include "command/options.h"
#include "command/run_services.h"
#include "command/screen_terminal.h"
#include "command/standard_output.h"
#include "core/driver.h"
#include "platform/host_platform.h"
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

// The lines for standard error after the screen, which would have cleared
// them away: how an option given in look-alikes was read, why the run ended
// (unless the lines would scroll the screen away), why the directory could
// not be read, each refusal made however the run ended, then
// `record_lines`.
std::string LinesAfterTheScreen(const Options& options, const HostPlatform& platform,
                                const RunReport& report, const RunResult& result,
                                const std::string& end_reason, const std::string& record_lines) {
  std::string lines = options.read_as;
  if (!ErrorsLandOnTheScreen(platform.output_status(), end_reason)) lines += end_reason;
  if (result.exit_code == ToInt(ExitCode::kDirectoryUnreadable)) {
    lines +=
        "tarvine: cannot read the current directory: " + platform.directory().read_error().text() +
        "; nothing was renamed\n";
  }
  return lines + report.Refusals(platform.directory()) + record_lines;
}

// What the current directory tells of how the run ended.
EndFacts EndFactsHere(const RunDirectory& directory) {
  return {directory.unlisted_names(),
          [&directory](std::string_view name) { return directory.HasEntry(name); }};
}

RunResult RunRenames(const Options& options) {
  RunServices services = ServicesFor(options);
  const std::unique_ptr<HostPlatform> platform = HostPlatformFor(std::move(services.renames));
  PassOverTheRecordFolder(platform->directory());
  ProgramRun run(*platform, options.arguments, options.help);

  const std::optional<std::vector<AcceptedRename>> renames = run.UpToTheRenames();
  // Kept before the first rename, so that a run cut short at any point can
  // be taken back as far as it went.
  if (renames) services.record->Keep(*renames, platform->directory());
  const RunResult result = renames ? run.Renames(*renames) : run.ended();

  // Why a run that renamed nothing ended, from the state it ended with.
  const std::string end_reason =
      options.help ? "" : EndReason(run.program(), result, EndFactsHere(platform->directory()));
  services.report->NoteTheEnd(run.program(), result);
  run.Finish();

  // Finished before any line is written: a reader that keeps a line
  // waiting, and a SIGKILL that follows a signal, must not leave a record
  // that cannot tie the files to the run.
  const std::string record_lines = services.record->Finish(platform->directory().renames());
  const Written told = WriteErr(LinesAfterTheScreen(options, *platform, *services.report, result,
                                                    end_reason, record_lines));
  // The signal that cut the lines short is spent: nothing would end a wait
  // of the list for its reader.
  if (told.cut) return {0, told.signal};
  const Written list = WriteOut(services.report->List(platform->directory(), result));
  if (result.signal != 0) return {0, result.signal};
  // A signal that cut the last screen short ends the process as it would
  // have ended the run.
  const OutputStatus& output = platform->output_status();
  if (output.cut_by_signal != 0) return {0, output.cut_by_signal};
  // The help screen that --help asks for is no fault.
  const int exit_code = options.help ? ToInt(ExitCode::kAllRenamed) : result.exit_code;
  if (output.error != 0 && list.signal == 0) {
    return EndAfterOutput(exit_code, output.error, "the screen");
  }
  return AfterOutput(exit_code, list, services.report->list_name());
}

RunResult RunUndo(const Options& options) {
  const UndoResult result = TakeBackLatestRun(options.dry_run ? DryUndoHere : RealUndoHere);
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
    return RunUndo(options);
  }
  return RunRenames(options);
}

}  // namespace tarvine
