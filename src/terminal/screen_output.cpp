// SPDX-License-Identifier: MIT
#include "terminal/screen_output.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>

#include "terminal/live_screen.h"
#include "terminal/plain_dump.h"
#include "terminal/signals.h"
#include "terminal/terminal_signals.h"

namespace tarvine {
namespace {

constexpr auto kLastWriteLimit = std::chrono::milliseconds(300);

// The rows of the terminal at `fd`, or 0 when it cannot show the screen.
int TerminalRows(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0) return 0;
  const bool fits = size.ws_col >= kMinimumTerminalColumns && size.ws_row >= kMinimumTerminalRows;
  return fits ? size.ws_row : 0;
}

// Blocks `signal` while it lives.
class SignalBlock {
 public:
  explicit SignalBlock(int signal) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_BLOCK, &set, &previous_);
  }
  ~SignalBlock() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  SignalBlock(const SignalBlock&) = delete;
  SignalBlock& operator=(const SignalBlock&) = delete;

 private:
  sigset_t previous_;
};

// Ctrl-S stops a terminal's output in a way that TCOON alone does not undo
// (it restarts only what TCOOFF stopped); TCOOFF then TCOON undoes both.
// Only the foreground job changes the terminal's flow, and SIGTTOU stays
// blocked between the two, so a job that loses the foreground meanwhile
// never leaves the output stopped.
void ResumeHeldOutput(int fd) {
  if (tcgetpgrp(fd) != getpgrp()) return;
  const SignalBlock block(SIGTTOU);
  tcflow(fd, TCOOFF);
  tcflow(fd, TCOON);
}

}  // namespace

bool ScreenOutput::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd_, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    // Every signal that interrupts a write leads to the end or to the whole
    // screen drawn again, so the rest of these bytes is not needed.
    if (errno == EINTR) {
      status_.cut_by_signal = PendingStopSignal();
    } else if (errno != EPIPE && status_.error == 0) {
      status_.error = errno;
    }
    return false;
  }
  return true;
}

void ScreenOutput::PrepareLastWrite() {
  if (PendingStopSignal() != 0) InterruptWritesAfter(kLastWriteLimit);
}

TerminalOutput::TerminalOutput(Console& console, int fd, int terminal_rows)
    : ScreenOutput(fd), console_(console), rows_(terminal_rows), renderer_(terminal_rows) {
  console_.set_observer(this);
  InstallTerminalSignalHandling();
}

TerminalOutput::~TerminalOutput() {
  if (owes_restore_) GiveBack({});
  console_.set_observer(nullptr);
}

void TerminalOutput::ConsoleChanged() {
  // The run is ending: the last screen is Finish's to write.
  if (PendingStopSignal() != 0) return;
  const bool whole_screen = TakeRedrawRequest();
  if (whole_screen) Redraw();
  if (too_small_) return;
  const auto now = std::chrono::steady_clock::now();
  if (!whole_screen && now - last_flush_ < kFlushInterval) return;
  last_flush_ = now;
  Send(renderer_.Render(console_));
}

void TerminalOutput::StopIfSuspended() {
  if (const int signal = TakeSuspendSignal(); signal != 0) Suspend(signal);
}

void TerminalOutput::Suspend(int signal) {
  // Drawn whole: the terminal echoed the key (^Z) wherever its cursor
  // stood, and the screen stands while the process is stopped.
  Redraw();
  GiveBack(too_small_ ? "" : renderer_.Render(console_));
  // In the background under `stty tostop`, these very writes are answered
  // by SIGTTOU; the stop that follows is that answer, so the signal must
  // not stop the process again once it is continued.
  TakeSuspendSignal();
  StopBySignal(signal);
  // The terminal showed other things meanwhile, even when the stop itself
  // was discarded (an orphaned process group does not stop).
  TakeRedrawRequest();
  Redraw();
  if (too_small_ || PendingStopSignal() != 0) return;
  last_flush_ = std::chrono::steady_clock::now();
  Send(renderer_.Render(console_));
}

void TerminalOutput::Redraw() {
  const int rows = TerminalRows(fd());
  too_small_ = rows == 0;
  if (too_small_) return;
  rows_ = rows;
  // A fresh renderer knows nothing of the terminal, so it clears it and
  // draws every cell from the console.
  renderer_ = TerminalRenderer(rows_);
}

bool TerminalOutput::Send(std::string_view bytes) {
  owes_restore_ = true;
  if (Write(bytes)) return true;
  renderer_.Invalidate();
  return false;
}

bool TerminalOutput::GiveBack(std::string_view frame, Shown shown) {
  const bool drawn = frame.empty() || Send(frame);
  owes_restore_ = false;
  if (!drawn) return false;
  return Write(shown == Shown::kLive ? renderer_.Restore(console_)
                                     : TerminalRenderer::RestoreAfterText());
}

bool TerminalOutput::SendLastScreen() {
  if (!too_small_) return GiveBack(renderer_.Render(console_));
  return GiveBack(TerminalRenderer::ClearForText() + PlainDump(console_), Shown::kAsText);
}

void TerminalOutput::Finish() {
  if (PendingStopSignal() == 0 && ShowLastScreen()) {
    return set_shown_live(!too_small_, TerminalRenderer::ScreenEndRow(console_));
  }
  // A stop signal ends the run. Output the terminal holds would keep the
  // last screen and the restore from arriving; a write that blocks still
  // gives way after a moment.
  ResumeHeldOutput(fd());
  PrepareLastWrite();
  // The terminal itself echoes Ctrl-C or Ctrl-\ wherever its cursor stood,
  // perhaps over the screen: a run a signal ends is drawn whole.
  renderer_.Invalidate();
  SendLastScreen();
  set_shown_live(!too_small_, TerminalRenderer::ScreenEndRow(console_));
}

bool TerminalOutput::ShowLastScreen() {
  bool shown = false;
  while (true) {
    const bool redraw = TakeRedrawRequest();
    if (shown && !redraw) return true;
    // A job in the background under `stty tostop` cannot write until it
    // has stopped and been brought to the foreground.
    if (const int suspend = TakeSuspendSignal(); suspend != 0) {
      Suspend(suspend);
    } else if (redraw) {
      Redraw();
    }
    shown = SendLastScreen();
    if (status().error != 0) return true;
    if (!shown && PendingStopSignal() != 0) return false;
  }
}

void PlainOutput::Finish() {
  PrepareLastWrite();
  Write(PlainDump(console_));
}

std::unique_ptr<ScreenOutput> OutputFor(Console& console, int fd) {
  const char* term = std::getenv("TERM");
  const bool terminal =
      isatty(fd) == 1 && term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
  const int rows = terminal ? TerminalRows(fd) : 0;
  if (rows != 0) return std::make_unique<TerminalOutput>(console, fd, rows);
  return std::make_unique<PlainOutput>(console, fd);
}

}  // namespace tarvine
