// SPDX-License-Identifier: MIT
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "command/screen_terminal.h"

namespace tarvine {

std::optional<TerminalSize> ScreenTerminalOfErrors() {
  if (isatty(STDERR_FILENO) != 1) return std::nullopt;
  // Two terminals are the same one when they are the same device.
  struct stat out {};
  struct stat error {};
  if (fstat(STDOUT_FILENO, &out) != 0 || fstat(STDERR_FILENO, &error) != 0 ||
      !S_ISCHR(out.st_mode) || !S_ISCHR(error.st_mode) || out.st_rdev != error.st_rdev) {
    return std::nullopt;
  }
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return TerminalSize{};
  return TerminalSize{size.ws_col, size.ws_row};
}

}  // namespace tarvine
