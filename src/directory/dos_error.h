// SPDX-License-Identifier: MIT
// DOS error codes as the file services report them. Any code can occur (a
// critical error is 150 plus its number); these are the ones the program
// and its platform name.
#ifndef TARVINE_DIRECTORY_DOS_ERROR_H_
#define TARVINE_DIRECTORY_DOS_ERROR_H_

#include <cstdint>

namespace tarvine {

enum class DosError : std::uint8_t {
  kNone = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kAccessDenied = 5,
  kNotSameDevice = 17,
  kNoMoreFiles = 18,
  kWriteProtected = 150,
  kIoError = 162,
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_DOS_ERROR_H_
