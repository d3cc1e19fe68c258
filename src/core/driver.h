// SPDX-License-Identifier: MIT
// The run as a whole, in the order it goes: console start-up, command line,
// scan, sort and validation, up to the renames; then the renames and the
// end of the progress screen. The caller does what must come between the
// two (a real run keeps its undo record there) and after them, from what
// each hands back.
//
// The help and error screens end a run from deep inside the program's
// routines, as the DOS program did: Halt throws a ProgramEnd, and the two
// phases here are the only places that catch it. Every other end is a
// return.
#ifndef TARVINE_CORE_DRIVER_H_
#define TARVINE_CORE_DRIVER_H_

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "program/halt.h"
#include "program/program.h"

namespace tarvine {

class ProgramRun {
 public:
  // A run from fresh state on `platform`, with `arguments` as its command
  // line. With `help_asked` (and no words) the help screen says nothing is
  // missing.
  ProgramRun(Platform& platform, const std::vector<std::string>& arguments,
             bool help_asked = false);
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;
  ~ProgramRun() { Finish(); }

  // Everything up to the first rename: the console taken over, the command
  // line read, the directory scanned, the names sorted, every new name
  // validated and the directory read for the renames. The renames the run
  // will make, in table order; nothing where the run ended before them, as
  // ended() then tells.
  std::optional<std::vector<AcceptedRename>> UpToTheRenames();

  // Makes `renames`, which UpToTheRenames handed back, one by one with the
  // count on the screen, and leaves the progress screen: how the run ended.
  RunResult Renames(const std::vector<AcceptedRename>& renames);

  // Both, with nothing between them: how the run ended.
  RunResult ToTheEnd();

  // How a run that UpToTheRenames ended before its renames ended.
  const RunResult& ended() const { return ended_; }
  // The state the run has reached, to be read before Finish.
  const Program& program() const { return *program_; }

  // Shows the final screen and leaves the terminal usable: once, however
  // the run ended, an exception other than its own end (an allocation that
  // failed) included, as that unwinds past the destructor.
  void Finish();

 private:

  Platform& platform_;
  // The name table alone is some 40 KiB, so the run's state lives on the
  // heap rather than in the caller's stack frame.
  std::unique_ptr<Program> program_;
  RunResult ended_;
  bool finished_ = false;
};

// The whole run at once, then Finish: how it ended.
RunResult RunProgram(const std::vector<std::string>& arguments, Platform& platform,
                     bool help_asked = false);

}  // namespace tarvine

#endif  // TARVINE_CORE_DRIVER_H_
