/*
 * Keeps a stop signal as a number for the run to poll, and can later end the process by it. The
 * handler only stores into a sig_atomic_t, as little else is allowed there.
 */
#include "platform/signals.h"

#include <unistd.h>

#include <array>
#include <csignal>

namespace tarvine {
namespace {

volatile std::sig_atomic_t pending_signal = 0;

void NoteSignal(int signal) {
  if (pending_signal == 0) pending_signal = signal;
}

}  // namespace

void InstallSignalHandling() {
  for (const int signal : std::array{SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    struct sigaction noting {};
    noting.sa_handler = NoteSignal;
    noting.sa_flags = SA_RESTART;
    sigemptyset(&noting.sa_mask);
    sigaction(signal, &noting, nullptr);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

int PendingStopSignal() { return pending_signal; }

void DieOfSignal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  // A blocked signal would stay pending, and raise would return without ending the process.
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);  // only if the signal did not end the process
}

}  // namespace tarvine
