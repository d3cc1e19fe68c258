// SPDX-License-Identifier: MIT
#include "screens/coloured_text.h"

namespace tarvine {

// Halving drops the remainder: 33 characters give 40 - 16 = 24.
int CentringColumn(std::size_t length) { return 40 - static_cast<int>(length / 2); }

void SetColour(Program& p, Colour colour) {
  if (p.ColourDisplay) p.console.SetTextColour(colour);
}

void WriteColour(Program& p, Colour colour, std::string_view text) {
  SetColour(p, colour);
  p.console.Write(text);
}

// The colour in force is the only state, so brackets are neither counted nor matched. In "(a/b)"
// the a is light cyan, but the slash turns the b white although the bracket is still open.
void WriteHighlighted(Program& p, std::string_view text, std::int16_t line_end) {
  SetColour(p, kWhite);
  for (const char c : text) {
    switch (c) {
      case '<':
      case '(':
      case '[':
        WriteColour(p, kYellow, CharText(c));
        SetColour(p, kLightCyan);
        break;
      case '>':
      case ')':
      case ']':
        WriteColour(p, kYellow, CharText(c));
        SetColour(p, kWhite);
        break;
      case '/':
        WriteColour(p, kLightMagenta, CharText(c));
        SetColour(p, kWhite);
        break;
      default:
        p.console.Write(c);
    }
  }
  if (line_end == 1) p.console.WriteLine();
  // A text that ends inside an open bracket would otherwise leave light cyan in force.
  SetColour(p, kWhite);
}

void WriteCentredLine(Program& p, int row, Colour colour, std::string_view text) {
  SetColour(p, colour);
  p.console.GoTo(CentringColumn(text.size()), row);
  p.console.Write(text);
  p.console.WriteLine();
}

void WriteCentredHighlighted(Program& p, int row, std::string_view text) {
  // No colour is set here because WriteHighlighted starts in white by itself.
  p.console.GoTo(CentringColumn(text.size()), row);
  WriteHighlighted(p, text, 1);
}

}  // namespace tarvine
