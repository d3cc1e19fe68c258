// SPDX-License-Identifier: MIT
#ifndef TARVINE_UNDO_WINDOWS_LAST_ERROR_H_
#define TARVINE_UNDO_WINDOWS_LAST_ERROR_H_

#include "directory/system_error.h"

namespace tarvine {

// The error of this thread's last call of Windows that failed.
SystemError LastError();

}  // namespace tarvine

#endif  // TARVINE_UNDO_WINDOWS_LAST_ERROR_H_
