// The signals that ask a run to end: SIGINT (Ctrl-C), SIGTERM and SIGHUP.
// The handler only notes the signal; the run ends at its next file call,
// restores the terminal, and then dies of the same signal, so a shell sees
// the usual status and a script stops.
#ifndef TARVINE_PLATFORM_SIGNALS_H_
#define TARVINE_PLATFORM_SIGNALS_H_

namespace tarvine {

// Notes the stop signals (those that were ignored at start stay ignored),
// and ignores SIGPIPE: a reader that has gone away changes nothing.
void InstallSignalHandling();

// The first stop signal noted, or 0.
int PendingStopSignal();

// Ends the process by `signal` with its default action.
[[noreturn]] void DieOfSignal(int signal);

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_SIGNALS_H_
