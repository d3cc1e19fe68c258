// SPDX-License-Identifier: MIT
// Where the console shows on Windows: drawn live on a console of at least
// 80x24 with WriteConsoleOutputW, cell by cell in the DOS attributes, which
// are the console's own; as a plain text dump of the final screen for any
// other standard output, or a console too small. Escape sequences are never
// used: not every console reads them.
#ifndef TARVINE_TERMINAL_WINDOWS_SCREEN_OUTPUT_H_
#define TARVINE_TERMINAL_WINDOWS_SCREEN_OUTPUT_H_

#include <windows.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "terminal/console.h"
#include "terminal/output_status.h"
#include "terminal/windows_handle_write.h"

namespace tarvine {

class WindowsScreenOutput {
 public:
  virtual ~WindowsScreenOutput() = default;
  // Shows the final screen and leaves the console as the user had it.
  virtual void Finish() = 0;
  const OutputStatus& status() const { return status_; }

 protected:
  OutputStatus status_;
};

// The console attribute that shows DOS attribute `attribute` on a console
// that started with `start`. The colour bits are the same; blinking shows
// steady, as a console cannot blink (its bit is the bright background
// there). A black background is the console's own, and the start-up
// attribute shows in the console's start colours, as on a Linux terminal.
WORD ConsoleAttributeFor(std::uint8_t attribute, WORD start);

// Draws the console's changes, the rows that changed, at the top left of
// the console's window, at most about 30 times a second and once more at
// the end; the first draw clears the window. The cursor shows where the
// console's is, hidden while its shape says so. Every end, a stop and an
// exception that destroys it unfinished included, gives back the cursor as
// it was and leaves it at the start of the row below the screen.
class ConsoleOutput : public WindowsScreenOutput, public ConsoleObserver {
 public:
  ConsoleOutput(Console& console, HANDLE handle, const CONSOLE_SCREEN_BUFFER_INFO& buffer,
                const CONSOLE_CURSOR_INFO& cursor, const ConsoleCalls& calls);
  ~ConsoleOutput() override;
  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  void ConsoleChanged() override;
  void Finish() override;

 private:
  // Writes the rows that differ from what the console shows (all of them
  // when `whole`), then the cursor; false when a call failed.
  bool Draw(bool whole);
  bool DrawRows(int first, int last);
  bool DrawCursor();
  // Clears the window in the start attribute.
  bool ClearWindow();
  // The cursor as it was, at the start of the row below the screen.
  void GiveBack();
  COORD At(int column, int row) const;
  // Notes the error of the call that just failed; false.
  bool Failed();

  Console& console_;
  HANDLE handle_;
  ConsoleCalls calls_;
  WORD start_attribute_;
  CONSOLE_CURSOR_INFO start_cursor_;
  COORD origin_;
  short window_columns_;
  short window_rows_;
  int rows_;  // of the screen that show in the window
  bool owes_give_back_ = false;
  bool cleared_ = false;
  bool draw_all_ = true;
  std::array<Console::Row, kScreenRows> shown_{};
  std::optional<bool> cursor_visible_;
  std::optional<COORD> cursor_at_;
  std::chrono::steady_clock::time_point last_draw_;
};

// Writes the final screen to `handle` as UTF-8 text (to a console, as the
// same text in UTF-16).
class PlainHandleOutput : public WindowsScreenOutput {
 public:
  PlainHandleOutput(const Console& console, HANDLE handle, const ConsoleCalls& calls)
      : console_(console), handle_(handle), calls_(calls) {}
  void Finish() override;

 private:
  const Console& console_;
  HANDLE handle_;
  ConsoleCalls calls_;
};

// The output for `handle`: a console when it is one whose window has at
// least 80 columns and 24 rows, plain otherwise.
std::unique_ptr<WindowsScreenOutput> WindowsOutputFor(Console& console, HANDLE handle,
                                                      const ConsoleCalls& calls = {});

}  // namespace tarvine

#endif  // TARVINE_TERMINAL_WINDOWS_SCREEN_OUTPUT_H_
