// SPDX-License-Identifier: MIT
#include "undo/windows_last_error.h"

#include <windows.h>

namespace tarvine {

SystemError LastError() { return {static_cast<int>(GetLastError())}; }

}  // namespace tarvine
