// SPDX-License-Identifier: MIT
#include "undo/local_time.h"

namespace tarvine {

bool LocalTime(std::time_t seconds, std::tm& local) {
  return localtime_r(&seconds, &local) != nullptr;
}

}  // namespace tarvine
