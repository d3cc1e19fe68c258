// SPDX-License-Identifier: MIT
// The local time of a moment, by the system's thread-safe call.
#ifndef TARVINE_UNDO_LOCAL_TIME_H_
#define TARVINE_UNDO_LOCAL_TIME_H_

#include <ctime>

namespace tarvine {

// `seconds` since 1970 in local time: false where it cannot be told.
bool LocalTime(std::time_t seconds, std::tm& local);

}  // namespace tarvine

#endif  // TARVINE_UNDO_LOCAL_TIME_H_
