// SPDX-License-Identifier: MIT
#include "terminal/signals.h"

#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>

#include "terminal/terminal_signals.h"

namespace tarvine {
namespace {

// Lock-free, so the handlers may touch them, and taken by exchange, so no
// signal is lost between reading one and clearing it.
std::atomic<int> pending_stop = 0;
std::atomic<int> pending_suspend = 0;
std::atomic<bool> redraw_requested = false;
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

void NoteStop(int signal) {
  int none = 0;
  pending_stop.compare_exchange_strong(none, signal);
}

void NoteSuspend(int signal) { pending_suspend = signal; }

void NoteRedraw(int /*signal*/) { redraw_requested = true; }

// Interrupting the blocked call is all it is for.
void NoteNothing(int /*signal*/) {}

void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = 0;  // no SA_RESTART: a blocked write gives way
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// A signal ignored when the program started was meant to be: a shell runs
// background jobs with SIGINT ignored, nohup ignores SIGHUP.
void HandleUnlessIgnored(int signal, void (*handler)(int)) {
  struct sigaction previous {};
  sigaction(signal, nullptr, &previous);
  if (previous.sa_handler != SIG_IGN) Handle(signal, handler);
}

void Unblock(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

constexpr std::array kSuspendSignals{SIGTSTP, SIGTTIN, SIGTTOU};

}  // namespace

void InstallSignalHandling() {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) HandleUnlessIgnored(signal, NoteStop);
  std::signal(SIGPIPE, SIG_IGN);
}

int PendingStopSignal() { return pending_stop; }

void DieOfSignal(int signal) {
  std::signal(signal, SIG_DFL);
  Unblock(signal);
  raise(signal);
  _exit(128 + signal);  // only if the signal did not end the process
}

void InstallTerminalSignalHandling() {
  for (const int signal : kSuspendSignals) HandleUnlessIgnored(signal, NoteSuspend);
  Handle(SIGCONT, NoteRedraw);
  Handle(SIGWINCH, NoteRedraw);
}

int TakeSuspendSignal() { return pending_suspend.exchange(0); }

void StopBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  Unblock(signal);
  raise(signal);
  Handle(signal, NoteSuspend);
}

bool TakeRedrawRequest() { return redraw_requested.exchange(false); }

void InterruptWritesAfter(std::chrono::milliseconds limit) {
  Handle(SIGALRM, NoteNothing);
  const auto microseconds = std::chrono::duration_cast<std::chrono::microseconds>(limit).count();
  itimerval timer{};
  timer.it_value.tv_sec = static_cast<time_t>(microseconds / 1000000);
  timer.it_value.tv_usec = static_cast<suseconds_t>(microseconds % 1000000);
  setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace tarvine
