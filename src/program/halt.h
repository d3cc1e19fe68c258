// SPDX-License-Identifier: MIT
// Ending the run from deep inside the program's routines, where a help or
// error screen, an unreadable directory or a stop signal ends it: Halt, with
// an exit code, and HaltBySignal throw a ProgramEnd, which only the phases
// of ProgramRun (core/driver.h) catch. A run that goes through its renames
// ends by returning. main alone ends the process.
#ifndef TARVINE_PROGRAM_HALT_H_
#define TARVINE_PROGRAM_HALT_H_

namespace tarvine {

enum class ExitCode : int {
  kAllRenamed = 0,
  kSomeRefused = 1,
  kBadCommandLine = 2,
  kNothingToRename = 3,  // no match, or more matches than the table holds
  kNameTooLong = 4,
  // Set in place of 0 or 1 when the screen could not be written; never by
  // the program's routines, which know nothing of where the screen goes.
  kScreenNotWritten = 5,
  // A search call failed for a reason other than the end of the directory;
  // nothing renamed.
  kDirectoryUnreadable = 6,
};

// What stopped a run on the help screen, which shows it blinking: a field
// of the command line, or what the scan found. The command says it again in
// words, so each end is told apart by this and the run's state.
enum class FaultyField {
  kNone,          // no one field: the mode is missing or wrong, or a name too long
  kNumber,        // INSERT's position or NEW's start number, missing or out of range
  kPath,          // the mask names a drive or a directory
  kMaskNotFound,  // nothing matches the mask
  kTooManyNames,  // more matches than the name table holds
};

// How a run ended: an exit code, or a signal that the process must die of
// once the terminal has been restored.
struct RunResult {
  int exit_code = 0;
  int signal = 0;
  FaultyField fault = FaultyField::kNone;
};

struct ProgramEnd {
  RunResult result;
};

[[noreturn]] void Halt(ExitCode code, FaultyField fault = FaultyField::kNone);
[[noreturn]] void HaltBySignal(int signal);

}  // namespace tarvine

#endif  // TARVINE_PROGRAM_HALT_H_
