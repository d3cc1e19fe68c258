// SPDX-License-Identifier: MIT
// The stops the program acts on, on whichever system it runs. Each is only
// noted as it comes; the program acts on what was noted at its next check.
//
// A stop ends the run at its next file call: the screen is given back, then
// the process ends as that system ends a program stopped that way, so a
// shell sees the usual status and a script stops. On Linux the stops are
// the signals SIGINT (Ctrl-C), SIGTERM, SIGHUP and SIGQUIT, and no handler
// restarts the call it interrupts, so a write that the terminal holds back
// (Ctrl-S) gives way; on Windows they are Ctrl+C, Ctrl+Break and the
// console closing (or the user logging off, the system shutting down).
#ifndef TARVINE_TERMINAL_SIGNALS_H_
#define TARVINE_TERMINAL_SIGNALS_H_

namespace tarvine {

// Notes the stops (those that were ignored at start stay ignored). On
// Linux it ignores SIGPIPE too: a reader that has gone away changes nothing.
void InstallSignalHandling();

// The first stop noted, or 0: on Linux its signal; on Windows SIGINT for
// Ctrl+C, SIGBREAK for Ctrl+Break, SIGTERM for the others.
int PendingStopSignal();

// Ends the process as the stop `signal` ends it: on Linux by the signal
// with its default action, on Windows with STATUS_CONTROL_C_EXIT.
[[noreturn]] void DieOfSignal(int signal);

}  // namespace tarvine

#endif  // TARVINE_TERMINAL_SIGNALS_H_
