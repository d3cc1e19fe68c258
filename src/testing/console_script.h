// SPDX-License-Identifier: MIT
// Console work read from bytes, for tests that throw arbitrary work at the
// console and its renderers: random bytes from a test, or a fuzzer's input.
#ifndef TARVINE_TESTING_CONSOLE_SCRIPT_H_
#define TARVINE_TESTING_CONSOLE_SCRIPT_H_

#include <cstdint>
#include <functional>
#include <span>

#include "terminal/console.h"

namespace tarvine::testing {

// Plays `script` on `console`: each operation is one byte choosing what to
// do, followed by its arguments (colours, a position that may lie off the
// screen, text of any bytes). `end_of_frame` is called wherever the script
// ends a frame, and once at its end.
void PlayConsoleScript(std::span<const std::uint8_t> script, Console& console,
                       const std::function<void()>& end_of_frame);

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_CONSOLE_SCRIPT_H_
