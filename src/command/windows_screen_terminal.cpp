// SPDX-License-Identifier: MIT
#include <windows.h>

#include "command/screen_terminal.h"

namespace tarvine {

std::optional<TerminalSize> ScreenTerminalOfErrors() {
  // A process has one console: standard error is on the screen's whenever
  // both handles are console handles.
  DWORD mode = 0;
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  if (!GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) || !GetConsoleMode(error, &mode)) {
    return std::nullopt;
  }
  CONSOLE_SCREEN_BUFFER_INFO buffer{};
  if (!GetConsoleScreenBufferInfo(error, &buffer)) return TerminalSize{};
  return TerminalSize{buffer.srWindow.Right - buffer.srWindow.Left + 1,
                      buffer.srWindow.Bottom - buffer.srWindow.Top + 1};
}

}  // namespace tarvine
