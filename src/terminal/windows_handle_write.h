// SPDX-License-Identifier: MIT
// Text written to a standard handle of a Windows process, checked: the one
// write loop of the screen's plain text and of the lines the command writes
// after it.
#ifndef TARVINE_TERMINAL_WINDOWS_HANDLE_WRITE_H_
#define TARVINE_TERMINAL_WINDOWS_HANDLE_WRITE_H_

#include <windows.h>

#include <string_view>

#include "terminal/windows_console_calls.h"

namespace tarvine {

struct HandleWritten {
  DWORD error = 0;  // of a write that failed, or 0
  bool cut = false;  // a stop came before all of the text was written
};

// Writes all of UTF-8 `text` to `handle`: to a console as UTF-16, so that
// it shows whatever the console's code page; to anything else the bytes as
// they are, line feeds alone, as on Linux. A reader that has gone away (a
// closed pipe) changes nothing. A stop noted by the time a write took less
// than it was given leaves the rest unwritten.
HandleWritten WriteToHandle(HANDLE handle, std::string_view text, const ConsoleCalls& calls = {});

}  // namespace tarvine

#endif  // TARVINE_TERMINAL_WINDOWS_HANDLE_WRITE_H_
