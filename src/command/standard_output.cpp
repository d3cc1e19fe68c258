// SPDX-License-Identifier: MIT
#include "command/standard_output.h"

#include <string>

#include "directory/system_error.h"

namespace tarvine {

// Settles how the run ends: without an error the code passes through and nothing is written;
// otherwise the error line goes out first, and a signal met there outranks any exit code.
RunResult EndAfterOutput(int exit_code, int error, const char* what) {
  if (error == 0) return {exit_code};
  const Written told =
      WriteErr("tarvine: cannot write " + std::string(what) + ": " + SystemError{error}.text() + "\n");
  if (told.signal != 0) return {0, told.signal};
  return {exit_code <= static_cast<int>(ExitCode::kSomeRefused)
              ? static_cast<int>(ExitCode::kScreenNotWritten)
              : exit_code};
}

}  // namespace tarvine
