// SPDX-License-Identifier: MIT
// Text written to a standard handle of a Windows process, checked: the one
// write loop of the screen's plain text and of the lines the command writes
// after it; and the calls of the Windows API through which the program
// writes to its standard handles, each failing as the call does (FALSE,
// with the error for GetLastError), which tests replace with a fake console.
#ifndef TARVINE_TERMINAL_WINDOWS_HANDLE_WRITE_H_
#define TARVINE_TERMINAL_WINDOWS_HANDLE_WRITE_H_

#include <windows.h>

#include <string_view>

namespace tarvine {

struct ConsoleCalls {
  BOOL(WINAPI* get_console_mode)(HANDLE, LPDWORD) = ::GetConsoleMode;
  BOOL(WINAPI* get_screen_buffer_info)
  (HANDLE, PCONSOLE_SCREEN_BUFFER_INFO) = ::GetConsoleScreenBufferInfo;
  BOOL(WINAPI* get_cursor_info)(HANDLE, PCONSOLE_CURSOR_INFO) = ::GetConsoleCursorInfo;
  BOOL(WINAPI* set_cursor_info)(HANDLE, const CONSOLE_CURSOR_INFO*) = ::SetConsoleCursorInfo;
  BOOL(WINAPI* set_cursor_position)(HANDLE, COORD) = ::SetConsoleCursorPosition;
  BOOL(WINAPI* write_output)
  (HANDLE, const CHAR_INFO*, COORD, COORD, PSMALL_RECT) = ::WriteConsoleOutputW;
  BOOL(WINAPI* fill_characters)(HANDLE, WCHAR, DWORD, COORD, LPDWORD) = ::FillConsoleOutputCharacterW;
  BOOL(WINAPI* fill_attributes)(HANDLE, WORD, DWORD, COORD, LPDWORD) = ::FillConsoleOutputAttribute;
  BOOL(WINAPI* write_console)(HANDLE, const VOID*, DWORD, LPDWORD, LPVOID) = ::WriteConsoleW;
  BOOL(WINAPI* write_file)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED) = ::WriteFile;
};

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
