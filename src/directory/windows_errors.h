// SPDX-License-Identifier: MIT
// What an error number of Windows (GetLastError) means to the program. They
// are DOS's own codes grown on, so most keep their DOS meaning; each the
// file services can meet has its DOS code and its reason in one table, and
// the rest are access denied, told in the system's own words.
#ifndef TARVINE_DIRECTORY_WINDOWS_ERRORS_H_
#define TARVINE_DIRECTORY_WINDOWS_ERRORS_H_

#include <string>

#include "directory/dos_error.h"

namespace tarvine {

// The code the program's routines see: the DOS code of the same trouble as
// a DOS rename reports it (2, 3, 5, 17, 150 for a write-protected volume,
// 162 for a failing device), 5 for every other.
DosError DosErrorFromWindows(int error);

// Why, in plain words.
std::string WindowsReason(int error);

// Whether the error says that the new name exists: some program made it
// since the directory was read.
bool NameExists(int error);

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_WINDOWS_ERRORS_H_
