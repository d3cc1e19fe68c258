// SPDX-License-Identifier: MIT
// Where the console shows on Linux: live on a terminal, or as a plain text
// dump of the final screen for any other standard output.
#ifndef TARVINE_TERMINAL_SCREEN_OUTPUT_H_
#define TARVINE_TERMINAL_SCREEN_OUTPUT_H_

#include <chrono>
#include <memory>
#include <string_view>

#include "terminal/console.h"
#include "terminal/output_status.h"
#include "terminal/terminal_renderer.h"

namespace tarvine {

class ScreenOutput {
 public:
  explicit ScreenOutput(int fd) : fd_(fd) {}
  virtual ~ScreenOutput() = default;

  // Called at each of the run's signal checks, where the console shows all
  // the run has done: a suspend noted since stops the process here, so the
  // screen left standing meanwhile is current.
  virtual void StopIfSuspended() {}
  // Shows the final screen and leaves the output as the user had it.
  virtual void Finish() = 0;
  const OutputStatus& status() const { return status_; }

 protected:
  // Writes all of `bytes`; false when a write failed or a signal
  // interrupted it. A reader that has gone away changes nothing: what
  // cannot be written is dropped.
  bool Write(std::string_view bytes);
  // Called before the last write: a run that a signal ends gives its last
  // screen a moment only, in case the output is held.
  void PrepareLastWrite();
  void set_shown_live(bool live, int screen_end_row) {
    status_.shown_live = live;
    status_.screen_end_row = live ? screen_end_row : 0;
  }
  int fd() const { return fd_; }

 private:
  int fd_;
  OutputStatus status_;
};

// Draws the console's changes on the terminal at `fd`, at most about 30
// times a second and once more at the end, then restores the terminal. A
// suspend draws the whole screen and gives the terminal back first; on
// continuing, and when the terminal is resized, the whole screen is drawn
// again. While the terminal is smaller than the screen nothing is drawn,
// and a run that ends then writes its final screen as plain text. A run
// that a stop signal ends restarts output the terminal holds (Ctrl-S), so
// its last screen and the restore arrive. Destroyed without Finish, as when
// an exception goes through the run, it still gives the terminal back.
class TerminalOutput : public ScreenOutput, public ConsoleObserver {
 public:
  TerminalOutput(Console& console, int fd, int terminal_rows);
  ~TerminalOutput() override;
  TerminalOutput(const TerminalOutput&) = delete;
  TerminalOutput& operator=(const TerminalOutput&) = delete;

  void ConsoleChanged() override;
  void StopIfSuspended() override;
  void Finish() override;

 private:
  void Suspend(int signal);
  void Redraw();
  // Writes the last screen, again whole after a resize or a continue, and
  // stops for a suspend on the way; false when a stop signal cut it short.
  bool ShowLastScreen();
  // Writes the last screen once, as plain text where the terminal is too
  // small; false when it may not all have arrived.
  bool SendLastScreen();
  // Writes `bytes`; when they may not all have arrived, the next frame is
  // drawn whole.
  bool Send(std::string_view bytes);
  // What the frame a terminal is given back with shows: the screen drawn at
  // its place, or its text, which ends on the row where the prompt goes.
  enum class Shown { kLive, kAsText };
  // The one way the terminal is given back, at the end, at a suspend and on
  // any other way out: writes `frame`, then the restore, which moves the
  // cursor below the screen only after a live frame. False when either may
  // not all have arrived; the restore is not tried again.
  bool GiveBack(std::string_view frame, Shown shown = Shown::kLive);

  Console& console_;
  int rows_;
  bool too_small_ = false;
  // Something was written since the terminal was last given back.
  bool owes_restore_ = false;
  TerminalRenderer renderer_;
  std::chrono::steady_clock::time_point last_flush_;
};

// Writes the final screen to `fd` as UTF-8 text.
class PlainOutput : public ScreenOutput {
 public:
  PlainOutput(const Console& console, int fd) : ScreenOutput(fd), console_(console) {}
  void Finish() override;

 private:
  const Console& console_;
};

// The output for `fd`: a terminal when it is one of at least 80x24 and TERM
// names one that is not "dumb", plain otherwise.
std::unique_ptr<ScreenOutput> OutputFor(Console& console, int fd);

}  // namespace tarvine

#endif  // TARVINE_TERMINAL_SCREEN_OUTPUT_H_
