// SPDX-License-Identifier: MIT
#include "core/driver.h"

#include <memory>

#include "core/command_line.h"
#include "files/scan.h"
#include "files/sort.h"
#include "program/program.h"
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

[[noreturn]] void Run(Program& p) {
  TakeOverConsole(p);
  ParseCommandLine(p);
  // The name table needs no emptying: every run starts from a fresh Program.
  PrepareProgressScreen(p);

  ScanFiles(p);
  ShowSortingLabel(p);
  SortNames(p);
  ShowValidating(p);
  RunRenamePasses(p);

  LeaveProgressScreen(p);
  Halt(p.RefusedCount == 0 ? ExitCode::kAllRenamed : ExitCode::kSomeRefused);
}

// How the run ended, with the screen it leaves.
RunResult RunToEnd(Program& p) {
  try {
    Run(p);
  } catch (const ProgramEnd& end) {
    // Only a search or a rename ends the run by a signal or an unreadable
    // directory, and only while the progress screen stands.
    if (end.result.signal != 0 ||
        end.result.exit_code == static_cast<int>(ExitCode::kDirectoryUnreadable)) {
      LeaveProgressScreen(p);
    }
    return end.result;
  }
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& arguments, Platform& platform,
                     const RunInspector& inspect, bool help_asked) {
  // The name table alone is some 40 KiB, so the run's state lives on the
  // heap rather than in the caller's stack frame.
  const auto program = std::make_unique<Program>(platform, arguments);
  program->HelpAsked = help_asked;
  RunResult result;
  try {
    result = RunToEnd(*program);
    if (inspect) inspect(*program, result);
  } catch (...) {
    // Anything else (an allocation that failed) still ends the run on the
    // platform before it goes on: with no handler above, nothing unwinds to
    // the destructors that would otherwise give the terminal back.
    platform.EndRun();
    throw;
  }
  platform.EndRun();
  return result;
}

}  // namespace tarvine
