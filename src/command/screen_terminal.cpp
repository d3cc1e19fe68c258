// SPDX-License-Identifier: MIT
#include "command/screen_terminal.h"

#include <sys/stat.h>
#include <unistd.h>

namespace tarvine {

bool ErrorsLandOnTheScreen(const OutputStatus& output) {
  if (!output.shown_live || isatty(STDERR_FILENO) != 1) return false;
  // Two terminals are the same one when they are the same device.
  struct stat out {};
  struct stat error {};
  return fstat(STDOUT_FILENO, &out) == 0 && fstat(STDERR_FILENO, &error) == 0 &&
         S_ISCHR(out.st_mode) && S_ISCHR(error.st_mode) && out.st_rdev == error.st_rdev;
}

}  // namespace tarvine
