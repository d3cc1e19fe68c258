// SPDX-License-Identifier: MIT
#include "terminal/windows_handle_write.h"

#include <algorithm>
#include <string>

#include "base/windows_text.h"
#include "terminal/signals.h"

namespace tarvine {
namespace {

// Older consoles refuse a write of more than about 64 KB; a list of
// thousands of lines still takes few calls.
constexpr std::size_t kPiece = 16384;

// A pipe whose reader has closed its end answers ERROR_NO_DATA, or where
// that end is no process's any more, ERROR_PIPE_NOT_CONNECTED: as wine
// answers for a POSIX pipe whose reader has gone, where Linux gets EPIPE.
bool ReaderGone(DWORD error) {
  return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
}

// Writes `units` of type `Unit` through `write` (which writes some and says
// how many), piece by piece. As on Linux, a stop ends it only where a write
// took less than it was given: one that a reader kept waiting.
template <typename Unit, typename WriteFn>
HandleWritten WritePieces(std::basic_string_view<Unit> units, WriteFn write) {
  while (!units.empty()) {
    const DWORD size = static_cast<DWORD>(std::min(units.size(), kPiece));
    DWORD written = 0;
    if (!write(units.data(), size, &written)) {
      const DWORD error = GetLastError();
      if (ReaderGone(error)) return {};
      return {.error = error};
    }
    units.remove_prefix(written);
    if (written < size && PendingStopSignal() != 0) return {.cut = true};
  }
  return {};
}

}  // namespace

HandleWritten WriteToHandle(HANDLE handle, std::string_view text, const ConsoleCalls& calls) {
  DWORD mode = 0;
  if (calls.get_console_mode(handle, &mode)) {
    const std::wstring wide = WideFromUtf8(text);
    return WritePieces(std::wstring_view(wide),
                       [&](const wchar_t* units, DWORD size, DWORD* written) {
                         return calls.write_console(handle, units, size, written, nullptr);
                       });
  }
  return WritePieces(text, [&](const char* bytes, DWORD size, DWORD* written) {
    return calls.write_file(handle, bytes, size, written, nullptr);
  });
}

}  // namespace tarvine
