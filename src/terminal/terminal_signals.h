// SPDX-License-Identifier: MIT
// The signals of a screen drawn live on a Linux terminal, beside the stop
// signals of terminal/signals.h: a suspend gives the terminal back before
// the process stops, and a continue or a resize has the screen drawn again.
// Like the stops, each is only noted by its handler.
#ifndef TARVINE_TERMINAL_TERMINAL_SIGNALS_H_
#define TARVINE_TERMINAL_TERMINAL_SIGNALS_H_

#include <chrono>

namespace tarvine {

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

#endif  // TARVINE_TERMINAL_TERMINAL_SIGNALS_H_
