// SPDX-License-Identifier: MIT
#include "undo/local_time.h"

namespace tarvine {

bool LocalTime(std::time_t seconds, std::tm& local) { return localtime_s(&local, &seconds) == 0; }

}  // namespace tarvine
