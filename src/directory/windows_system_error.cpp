// SPDX-License-Identifier: MIT
// The Windows side of a system error: the number is a GetLastError code.
// Windows' codes began as DOS's extended errors, so most of those a rename
// meets are the DOS code itself; a write-protected disk and a failing
// device are critical errors to DOS.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <string>

#include "directory/system_error.h"

namespace tarvine {

DosError SystemError::code() const {
  switch (number) {
    case ERROR_FILE_NOT_FOUND:
      return DosError::kFileNotFound;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILENAME_EXCED_RANGE:
      return DosError::kPathNotFound;
    case ERROR_NOT_SAME_DEVICE:
      return DosError::kNotSameDevice;
    case ERROR_WRITE_PROTECT:
      return DosError::kWriteProtected;
    case ERROR_GEN_FAILURE:
      return DosError::kIoError;
    default:  // ERROR_ACCESS_DENIED, ERROR_ALREADY_EXISTS and the rest
      return DosError::kAccessDenied;
  }
}

bool SystemError::denied() const { return number == ERROR_ACCESS_DENIED; }

std::string SystemError::text() const {
  char words[512];
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, static_cast<DWORD>(number), 0, words,
                                sizeof words, nullptr);
  // The system ends its words with a full stop and a line break.
  while (length > 0 && (words[length - 1] == '\n' || words[length - 1] == '\r' ||
                        words[length - 1] == '.')) {
    --length;
  }
  if (length == 0) return "system error " + std::to_string(number);
  return std::string(words, length);
}

}  // namespace tarvine
