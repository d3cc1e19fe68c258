// SPDX-License-Identifier: MIT
#include "core/driver.h"

#include "core/command_line.h"
#include "files/scan.h"
#include "files/sort.h"
#include "rename/passes.h"
#include "screens/display.h"
#include "screens/progress_screen.h"

namespace tarvine {
namespace {

// Before anything is drawn: the attribute to give back at the end, the
// display kind, the cursor hidden, a clear screen.
void TakeOverConsole(Program& p) {
  p.SavedTextAttr = p.console.text_attribute();
  DetectDisplay(p);
  HideCursor(p);
  p.console.ClearScreen();
}

// How the run ended, with the screen it leaves. Only a search or a rename
// ends the run by a signal or an unreadable directory, and only while the
// progress screen stands.
RunResult Ended(Program& p, const ProgramEnd& end) {
  if (end.result.signal != 0 ||
      end.result.exit_code == static_cast<int>(ExitCode::kDirectoryUnreadable)) {
    LeaveProgressScreen(p);
  }
  return end.result;
}

}  // namespace

ProgramRun::ProgramRun(Platform& platform, const std::vector<std::string>& arguments,
                       bool help_asked)
    : platform_(platform), program_(std::make_unique<Program>(platform, arguments)) {
  program_->HelpAsked = help_asked;
}

std::optional<std::vector<AcceptedRename>> ProgramRun::UpToTheRenames() {
  Program& p = *program_;
  try {
    TakeOverConsole(p);
    ParseCommandLine(p);
    // The name table needs no emptying: every run starts from a fresh Program.
    PrepareProgressScreen(p);
    ScanFiles(p);
    ShowSortingLabel(p);
    SortNames(p);
    ShowValidating(p);
    return ValidateNewNames(p);
  } catch (const ProgramEnd& end) {
    ended_ = Ended(p, end);
    return std::nullopt;
  }
}

RunResult ProgramRun::Renames(const std::vector<AcceptedRename>& renames) {
  Program& p = *program_;
  try {
    RenameAll(p, renames);
  } catch (const ProgramEnd& end) {
    return Ended(p, end);
  }
  LeaveProgressScreen(p);
  const ExitCode code = p.RefusedCount == 0 ? ExitCode::kAllRenamed : ExitCode::kSomeRefused;
  return RunResult{static_cast<int>(code)};
}

RunResult ProgramRun::ToTheEnd() {
  const std::optional<std::vector<AcceptedRename>> renames = UpToTheRenames();
  return renames ? Renames(*renames) : ended();
}

void ProgramRun::Finish() {
  if (finished_) return;
  finished_ = true;
  platform_.EndRun();
}

RunResult RunProgram(const std::vector<std::string>& arguments, Platform& platform,
                     bool help_asked) {
  ProgramRun run(platform, arguments, help_asked);
  const RunResult result = run.ToTheEnd();
  run.Finish();
  return result;
}

}  // namespace tarvine
