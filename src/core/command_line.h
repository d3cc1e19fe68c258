// SPDX-License-Identifier: MIT
// Reading and checking the command line: mask, text to add, mode word, and
// for INSERT the position, for NEW the start number. The first check that
// fails shows the help screen, which ends the run.
#ifndef TARVINE_CORE_COMMAND_LINE_H_
#define TARVINE_CORE_COMMAND_LINE_H_

#include "program/program.h"

namespace tarvine {

// Where the words of the command line stand: the mask, the text, the mode,
// and for INSERT and NEW the number.
inline constexpr int kMaskWord = 1;
inline constexpr int kTextWord = 2;
inline constexpr int kModeWord = 3;
inline constexpr int kNumberWord = 4;

// NEW reads its start number from the first characters of its word only.
inline constexpr int kNumberTextLength = 7;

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
