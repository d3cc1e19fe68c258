// SPDX-License-Identifier: MIT
#include "command/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "program/halt.h"
#include "terminal/signals.h"

namespace tarvine {

Written WriteOut(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
    if (written < 0 && errno == EPIPE) return {};
    // The handlers restart no call, so a stop signal ends a write that a
    // full pipe or a held terminal blocks: with EINTR, or short once some
    // bytes went through. Any other signal lets it go on.
    if (written < 0 && errno != EINTR) return {.error = errno};
    if (written > 0) text.remove_prefix(static_cast<std::size_t>(written));
    if (const int signal = PendingStopSignal(); signal != 0 && !text.empty()) {
      return {.signal = signal};
    }
  }
  return {};
}

int ExitCodeAfterOutput(int exit_code, int error, const char* what) {
  if (error == 0) return exit_code;
  std::fprintf(stderr, "tarvine: cannot write %s: %s\n", what, std::strerror(error));
  return exit_code <= static_cast<int>(ExitCode::kSomeRefused)
             ? static_cast<int>(ExitCode::kScreenNotWritten)
             : exit_code;
}

}  // namespace tarvine
