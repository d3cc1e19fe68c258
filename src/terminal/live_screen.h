// SPDX-License-Identifier: MIT
// What a screen drawn live asks of the terminal or console it is drawn on,
// and how often it is drawn, on every system.
#ifndef TARVINE_TERMINAL_LIVE_SCREEN_H_
#define TARVINE_TERMINAL_LIVE_SCREEN_H_

#include <chrono>

#include "terminal/console.h"

namespace tarvine {

// A terminal of 24 rows still shows every screen: the tallest, the help
// screen, takes 24.
inline constexpr int kMinimumTerminalRows = kScreenRows - 1;
inline constexpr int kMinimumTerminalColumns = kScreenColumns;

// A live screen is drawn at most this often, and once more at the end: a
// run of thousands of renames would otherwise spend its time drawing.
inline constexpr auto kFlushInterval = std::chrono::milliseconds(33);

}  // namespace tarvine

#endif  // TARVINE_TERMINAL_LIVE_SCREEN_H_
