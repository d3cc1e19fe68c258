// SPDX-License-Identifier: MIT
// How a failed Linux call shows to the program: as the DOS error code that
// DOS gives for the same trouble.
#ifndef TARVINE_DIRECTORY_ERRNO_TO_DOS_H_
#define TARVINE_DIRECTORY_ERRNO_TO_DOS_H_

#include "directory/dos_error.h"

namespace tarvine {

// 2 file not found, 3 path not found, 17 not the same device, 150 a
// read-only file system (a write-protected disk), 162 an I/O error, and 5
// access denied for everything else, an existing target included.
DosError DosErrorFromErrno(int error);

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_ERRNO_TO_DOS_H_
