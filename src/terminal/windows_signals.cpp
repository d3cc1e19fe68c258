// SPDX-License-Identifier: MIT
// The stops of a Windows console program come as control events, each
// handled on a thread of its own that the system starts for it; the run's
// thread acts on what was noted, as with the signals of Linux.
#include <windows.h>

#include <atomic>
#include <csignal>

#include "terminal/signals.h"

namespace tarvine {
namespace {

std::atomic<int> pending_stop = 0;
static_assert(std::atomic<int>::is_always_lock_free);

int StopOf(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
      return SIGINT;
    case CTRL_BREAK_EVENT:
      return SIGBREAK;
    default:
      return SIGTERM;
  }
}

BOOL WINAPI NoteStop(DWORD event) {
  int none = 0;
  pending_stop.compare_exchange_strong(none, StopOf(event));
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // The system ends the process as soon as the handler of a console that
  // closes (or of a logoff or shutdown) returns: this one waits, so that
  // the run's thread finishes the record and ends the process itself,
  // within the seconds the system allows.
  Sleep(INFINITE);
  return TRUE;
}

}  // namespace

// A program started with Ctrl+C ignored (as `start /b` starts one)
// is never sent it: the system leaves it ignored.
void InstallSignalHandling() { SetConsoleCtrlHandler(NoteStop, TRUE); }

int PendingStopSignal() { return pending_stop; }

void DieOfSignal(int /*signal*/) { ExitProcess(static_cast<UINT>(STATUS_CONTROL_C_EXIT)); }

}  // namespace tarvine
