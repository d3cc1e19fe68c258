// SPDX-License-Identifier: MIT
// The calls of the Windows API through which the program writes to its
// standard handles, each failing as the call does (FALSE, with the error
// for GetLastError). Tests replace them with a fake console.
#ifndef TARVINE_TERMINAL_WINDOWS_CONSOLE_CALLS_H_
#define TARVINE_TERMINAL_WINDOWS_CONSOLE_CALLS_H_

#include <windows.h>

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

}  // namespace tarvine

#endif  // TARVINE_TERMINAL_WINDOWS_CONSOLE_CALLS_H_
