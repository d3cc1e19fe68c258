// SPDX-License-Identifier: MIT
// The signals the program acts on. Every handler only notes its signal, and
// none restarts the call it interrupts, so a write that the terminal holds
// back (Ctrl-S) gives way to the signal; the program acts on what was noted
// at its next check.
//
// The stop signals SIGINT (Ctrl-C), SIGTERM, SIGHUP and SIGQUIT end the run
// at its next file call: the terminal is restored, then the process dies of
// the same signal, so a shell sees the usual status and a script stops. On a
// live screen, SIGTSTP, SIGTTIN and SIGTTOU give the terminal back before
// the process stops, and SIGCONT and SIGWINCH have it drawn again.
#ifndef TARVINE_TERMINAL_SIGNALS_H_
#define TARVINE_TERMINAL_SIGNALS_H_

#include <chrono>

namespace tarvine {

// Notes the stop signals (those that were ignored at start stay ignored),
// and ignores SIGPIPE: a reader that has gone away changes nothing.
void InstallSignalHandling();

// The first stop signal noted, or 0.
int PendingStopSignal();

// Ends the process by `signal` with its default action.
[[noreturn]] void DieOfSignal(int signal);

// Notes the suspend signals and those that ask for a redraw, for a screen
// drawn live on a terminal.
void InstallTerminalSignalHandling();

// The suspend signal noted since the last call, or 0.
int TakeSuspendSignal();

// Stops the process by `signal` with its default action, and returns once
// it is continued.
void StopBySignal(int signal);

// Whether the process was continued or the terminal resized since the last
// call.
bool TakeRedrawRequest();

// Once `limit` has passed, a write still blocked is interrupted: the last
// screen of a run that a signal ends must not keep the process from dying
// when the terminal holds its output.
void InterruptWritesAfter(std::chrono::milliseconds limit);

}  // namespace tarvine

#endif  // TARVINE_TERMINAL_SIGNALS_H_
