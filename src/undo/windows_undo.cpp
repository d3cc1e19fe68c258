// SPDX-License-Identifier: MIT
// Windows keeps no undo record yet, so --undo has nothing to take back; it
// says so and ends as a command line this system cannot carry out.
#include "undo/undo.h"

namespace tarvine {

// Never built: TakeBackLatestRun below asks for no undo.
std::unique_ptr<Undoing> RealUndoHere(std::string /*folder*/) { return nullptr; }
std::unique_ptr<Undoing> DryUndoHere(std::string /*folder*/) { return nullptr; }

UndoResult TakeBackLatestRun(UndoingHere /*undoing*/) {
  UndoResult result;
  result.err = "tarvine: --undo is not available on this system yet\n";
  result.exit_code = static_cast<int>(UndoExit::kNotOnThisSystem);
  return result;
}

}  // namespace tarvine
