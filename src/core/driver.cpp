// SPDX-License-Identifier: MIT
#include "core/driver.h"

#include <memory>

#include "core/command_line.h"
#include "core/program.h"
#include "files/scan.h"
#include "files/sort.h"
#include "rename/passes.h"
#include "screens/banner.h"
#include "screens/display.h"
#include "screens/output.h"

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

// The name table needs no emptying: every run starts from a fresh Program.
void PrepareProgressScreen(Program& p) {
  p.console.GoTo(kLabelColumn, 2);
  WriteColour(p, kWhite, " Reading Files: ");
  p.console.GoTo(kLabelColumn, 4);
  WriteColour(p, kWhite, "Renaming Files: ");
  DrawBanner(p, kProgressBannerRow);
}

[[noreturn]] void Run(Program& p) {
  TakeOverConsole(p);
  ParseCommandLine(p);
  PrepareProgressScreen(p);

  ScanFiles(p);
  p.console.GoTo(kLabelColumn, 3);
  WriteColour(p, kLightGreen, " Sorting Files: ");
  SortNames(p);
  WriteCentredLine(p, 3, Blinking(kLightGreen), "Validating new file names");
  RunRenamePasses(p);

  LeaveProgressScreen(p);
  Halt(p.RefusedCount == 0 ? ExitCode::kAllRenamed : ExitCode::kSomeRefused);
}

}  // namespace

RunResult RunProgram(const std::vector<std::string>& arguments, Platform& platform,
                     const RunInspector& inspect) {
  // The name table alone is some 40 KiB, so the run's state lives on the
  // heap rather than in the caller's stack frame.
  const auto program = std::make_unique<Program>(platform, arguments);
  RunResult result;
  try {
    Run(*program);
  } catch (const ProgramEnd& end) {
    result = end.result;
  }
  if (inspect) inspect(*program, result);
  platform.EndRun();
  return result;
}

}  // namespace tarvine
