// SPDX-License-Identifier: MIT
// The Windows side of a system error: the number is GetLastError's.
#include <windows.h>

#include "directory/system_error.h"
#include "directory/windows_errors.h"

namespace tarvine {

DosError SystemError::code() const { return DosErrorFromWindows(number); }

// A file another program holds, or locks, refuses only for a while: it is
// no want of a right.
bool SystemError::denied() const { return number == ERROR_ACCESS_DENIED; }

std::string SystemError::text() const { return WindowsReason(number); }

}  // namespace tarvine
