// SPDX-License-Identifier: MIT
// The screen as plain UTF-8 text, for output that is not a terminal: rows 1
// to the last row that is not blank, each without its trailing blanks and
// ended by a line feed. No escape sequences; colours are not shown.
#ifndef TARVINE_TERMINAL_PLAIN_DUMP_H_
#define TARVINE_TERMINAL_PLAIN_DUMP_H_

#include <string>

#include "terminal/console.h"

namespace tarvine {

std::string PlainDump(const Console& console);

// The last row that is not blank, or 0 for a blank screen.
int LastUsedRow(const Console& console);

}  // namespace tarvine

#endif  // TARVINE_TERMINAL_PLAIN_DUMP_H_
