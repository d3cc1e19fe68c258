// SPDX-License-Identifier: MIT
#include "command/standard_output.h"

#include <unistd.h>

#include <cerrno>

#include "terminal/signals.h"

namespace tarvine {
namespace {

Written WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0 && errno == EPIPE) break;
    // The handlers restart no call, so a stop signal ends a write that a
    // full pipe or a held terminal blocks: with EINTR, or short once some
    // bytes went through. Any other signal lets it go on.
    if (written < 0 && errno != EINTR) {
      const int error = errno;
      return {.error = error, .signal = PendingStopSignal()};
    }
    if (written > 0) text.remove_prefix(static_cast<std::size_t>(written));
    if (const int signal = PendingStopSignal(); signal != 0 && !text.empty()) {
      return {.signal = signal, .cut = true};
    }
  }
  return {.signal = PendingStopSignal()};
}

}  // namespace

Written WriteOut(std::string_view text) { return WriteAll(STDOUT_FILENO, text); }

Written WriteErr(std::string_view text) { return WriteAll(STDERR_FILENO, text); }

}  // namespace tarvine
