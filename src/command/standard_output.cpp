// SPDX-License-Identifier: MIT
#include "command/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "program/halt.h"

namespace tarvine {

// Writes text to standard output and turns a failed write into a message and an exit code.
int WriteOut(const std::string& text) {
  // Buffered bytes may fail only when flushed, so both calls must succeed before 0 is returned.
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return 0;
  }
  return errno == EPIPE ? 0 : errno;
}

int ExitCodeAfterOutput(int exit_code, int error, const char* what) {
  if (error == 0) return exit_code;
  std::fprintf(stderr, "tarvine: cannot write %s: %s\n", what, std::strerror(error));
  return exit_code <= static_cast<int>(ExitCode::kSomeRefused)
             ? static_cast<int>(ExitCode::kScreenNotWritten)
             : exit_code;
}

}  // namespace tarvine
