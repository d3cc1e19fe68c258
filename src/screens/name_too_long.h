// SPDX-License-Identifier: MIT
// The screen for a new base name longer than 8 characters: the name with a
// ruler of digits under its base name, and the assurance that nothing was
// renamed.
#ifndef TARVINE_SCREENS_NAME_TOO_LONG_H_
#define TARVINE_SCREENS_NAME_TOO_LONG_H_

#include <string_view>

#include "program/program.h"

namespace tarvine {

// `name` is the new base name followed by the file's extension, if any.
// Ends the run with exit code 4. Never returns.
[[noreturn]] void ShowNameTooLong(Program& p, std::string_view name);

}  // namespace tarvine

#endif  // TARVINE_SCREENS_NAME_TOO_LONG_H_
