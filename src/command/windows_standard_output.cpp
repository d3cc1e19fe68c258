// SPDX-License-Identifier: MIT
#include <windows.h>

#include "command/standard_output.h"
#include "terminal/signals.h"
#include "terminal/windows_handle_write.h"

namespace tarvine {
namespace {

// Writes text to standard output or standard error and returns the write's error and cut. The stop
// signal is asked for after the write, so a stop noted meanwhile is reported too.
Written WriteAll(DWORD standard_handle, std::string_view text) {
  const HandleWritten written = WriteToHandle(GetStdHandle(standard_handle), text);
  return {.error = static_cast<int>(written.error), .signal = PendingStopSignal(),
          .cut = written.cut};
}

}  // namespace

Written WriteOut(std::string_view text) { return WriteAll(STD_OUTPUT_HANDLE, text); }

Written WriteErr(std::string_view text) { return WriteAll(STD_ERROR_HANDLE, text); }

}  // namespace tarvine
