// SPDX-License-Identifier: MIT
#include "testing/terminal_model.h"

#include "terminal/cp437.h"
#include "terminal/terminal_renderer.h"

namespace tarvine::testing {

// Replays terminal output onto a grid of cells that a test can compare with a console. Feed splits
// the bytes into control sequences, for Control, and characters, for Glyph. Both work on one
// cursor and one current SGR string, which last from one Feed to the next, and FirstDifference
// then checks the grid cell by cell.
void TerminalModel::Feed(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    if (bytes[i] == '\x1b') {
      // Sequences ending in h or l are cut out here too, though Control does nothing with them, so
      // that their bytes are not drawn as glyphs.
      const std::size_t end = bytes.find_first_of("HJmhl", i);
      if (end == std::string_view::npos) return;  // a sequence cut short
      Control(bytes.substr(i, end - i + 1));
      i = end + 1;
    } else {
      i += Glyph(bytes, i);
    }
  }
}

bool TerminalModel::Inside(int column, int row) const {
  return row >= 1 && row <= rows_ && column >= 1 && column <= kScreenColumns;
}

void TerminalModel::Control(std::string_view sequence) {
  const char command = sequence.back();
  // Drops the two leading bytes and the command: "\x1b[5;10H" leaves "5;10", row 5 and column 10.
  const std::string parameters(sequence.substr(2, sequence.size() - 3));
  if (command == 'm') {
    sgr_ = sequence;
  } else if (command == 'H') {
    const std::size_t split = parameters.find(';');
    row_ = split == std::string::npos ? 1 : std::stoi(parameters.substr(0, split));
    column_ = split == std::string::npos ? 1 : std::stoi(parameters.substr(split + 1));
    if (!Inside(column_, row_)) went_outside_ = true;
  } else if (command == 'J') {
    for (auto& row : cells_) row.fill(Shown{U' ', sgr_});
  }
}

std::size_t TerminalModel::Glyph(std::string_view bytes, std::size_t i) {
  const auto lead = static_cast<unsigned char>(bytes[i]);
  const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
  char32_t glyph = length == 1 ? lead : length == 2 ? (lead & 0x1F) : (lead & 0x0F);
  // Each further byte adds six bits: E2 99 A5 starts as 2, becomes 0x99, then 0x2665, the heart.
  for (std::size_t k = 1; k < length && i + k < bytes.size(); ++k) {
    glyph = (glyph << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
  }
  // Wrapping waits for the next glyph, so filling the last column of the last row does not count
  // as going outside.
  if (column_ > kScreenColumns) {  // the pending wrap
    column_ = 1;
    ++row_;
  }
  if (Inside(column_, row_)) {
    cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] =
        Shown{glyph, sgr_};
  } else {
    went_outside_ = true;
  }
  ++column_;
  return length;
}

std::string FirstDifference(const TerminalModel& terminal, const Console& console, int rows) {
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = console.cell(column, row);
      const TerminalModel::Shown& shown = terminal.at(column, row);
      const bool same = Cp437Glyph(cell.ch) == shown.glyph &&
                        (shown.glyph == U' ' || SgrFor(cell.attr) == shown.sgr);
      if (!same) {
        return "column " + std::to_string(column) + " row " + std::to_string(row);
      }
    }
  }
  return "";
}

}  // namespace tarvine::testing
