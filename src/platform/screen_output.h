// Where the console shows on Linux: live on a terminal, or as a plain text
// dump of the final screen for any other standard output.
#ifndef TARVINE_PLATFORM_SCREEN_OUTPUT_H_
#define TARVINE_PLATFORM_SCREEN_OUTPUT_H_

#include <chrono>
#include <memory>
#include <string_view>

#include "platform/console.h"
#include "platform/terminal_renderer.h"

namespace tarvine {

class ScreenOutput {
 public:
  virtual ~ScreenOutput() = default;
  // Shows the final screen and leaves the output as the user had it.
  virtual void Finish() = 0;
};

// Draws the console's changes on the terminal at `fd`, at most about 30
// times a second and once more at the end, then restores the terminal.
class TerminalOutput : public ScreenOutput, public ConsoleObserver {
 public:
  TerminalOutput(Console& console, int fd, int terminal_rows);
  ~TerminalOutput() override;

  void ConsoleChanged() override;
  void Finish() override;

 private:
  void Flush();

  Console& console_;
  int fd_;
  TerminalRenderer renderer_;
  std::chrono::steady_clock::time_point last_flush_;
};

// Writes the final screen to `fd` as UTF-8 text.
class PlainOutput : public ScreenOutput {
 public:
  PlainOutput(const Console& console, int fd) : console_(console), fd_(fd) {}
  void Finish() override;

 private:
  const Console& console_;
  int fd_;
};

// The output for `fd`: a terminal when it is one of at least 80x24 and TERM
// names one that is not "dumb", plain otherwise.
std::unique_ptr<ScreenOutput> OutputFor(Console& console, int fd);

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_SCREEN_OUTPUT_H_
