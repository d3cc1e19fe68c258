// SPDX-License-Identifier: MIT
// The Linux side of a system error: the number is an errno.
#include <cerrno>
#include <cstring>

#include "directory/errno_to_dos.h"
#include "directory/system_error.h"

namespace tarvine {

DosError SystemError::code() const { return DosErrorFromErrno(number); }

bool SystemError::denied() const { return number == EACCES || number == EPERM; }

std::string SystemError::text() const { return std::strerror(number); }

}  // namespace tarvine
