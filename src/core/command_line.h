// SPDX-License-Identifier: MIT
// Reading and checking the command line: mask, text to add, mode word, and
// for INSERT the position, for NEW the start number. The first check that
// fails shows the help screen, which ends the run.
#ifndef TARVINE_CORE_COMMAND_LINE_H_
#define TARVINE_CORE_COMMAND_LINE_H_

#include "program/command_words.h"
#include "program/program.h"

namespace tarvine {

// Fills the parameter fields of `p` from its command tail. Returns only when
// every check has passed, with a mode selected.
void ParseCommandLine(Program& p);

// The mode an upper-cased mode word names, or kNone.
Mode ModeOf(const Text<8>& word);

// How many words of the command line `mode` reads, its own among them; 0
// for no mode.
int WordsRead(Mode mode);

}  // namespace tarvine

#endif  // TARVINE_CORE_COMMAND_LINE_H_
