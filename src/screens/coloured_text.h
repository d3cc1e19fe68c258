// SPDX-License-Identifier: MIT
// The output routines, the only writers of colour: the screens write their
// coloured texts through them, and their plain characters straight to the
// console in the colour last set. On a monochrome display the routines
// write the same characters at the same places and leave the attribute
// alone. Each leaves its colour in force for the next plain write.
#ifndef TARVINE_SCREENS_COLOURED_TEXT_H_
#define TARVINE_SCREENS_COLOURED_TEXT_H_

#include <cstdint>
#include <string_view>

#include "program/program.h"
#include "screens/colours.h"

namespace tarvine {

// The column at which a text of `length` characters is centred:
// 40 - length div 2, which the console ignores when it is below 1.
int CentringColumn(std::size_t length);

void SetColour(Program& p, Colour colour);
void WriteColour(Program& p, Colour colour, std::string_view text);
// Brackets show yellow, text after an opening one light cyan, text after a
// closing one white; a "/" shows light magenta and turns the text white.
// A line end follows only when `line_end` is exactly 1. Leaves white.
void WriteHighlighted(Program& p, std::string_view text, std::int16_t line_end);
void WriteCentredLine(Program& p, int row, Colour colour, std::string_view text);
void WriteCentredHighlighted(Program& p, int row, std::string_view text);

}  // namespace tarvine

#endif  // TARVINE_SCREENS_COLOURED_TEXT_H_
