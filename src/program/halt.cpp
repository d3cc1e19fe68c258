// SPDX-License-Identifier: MIT
#include "program/halt.h"

namespace tarvine {

// Ends a run by throwing its result: an exit code or a signal.
void Halt(ExitCode code, FaultyField fault) {
  throw ProgramEnd{RunResult{static_cast<int>(code), 0, fault}};
}

void HaltBySignal(int signal) { throw ProgramEnd{RunResult{0, signal}}; }

}  // namespace tarvine
