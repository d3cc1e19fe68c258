// SPDX-License-Identifier: MIT
// Just enough of a VT100 for what the terminal renderer sends: cursor
// position, erase display, SGR and cursor visibility, and UTF-8 glyphs with
// a pending wrap at the last column. It notes, rather than follows, any
// move or glyph that would land outside its rows and 80 columns, or that
// would scroll it.
#ifndef TARVINE_TESTING_TERMINAL_MODEL_H_
#define TARVINE_TESTING_TERMINAL_MODEL_H_

#include <array>
#include <string>
#include <string_view>

#include "terminal/console.h"

namespace tarvine::testing {

class TerminalModel {
 public:
  struct Shown {
    char32_t glyph = U' ';
    std::string sgr = "\x1b[0m";
  };

  explicit TerminalModel(int rows = kScreenRows) : rows_(rows) {}

  void Feed(std::string_view bytes);
  const Shown& at(int column, int row) const {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
  bool went_outside() const { return went_outside_; }

 private:
  void Control(std::string_view sequence);
  std::size_t Glyph(std::string_view bytes, std::size_t i);
  bool Inside(int column, int row) const;

  std::array<std::array<Shown, kScreenColumns>, kScreenRows> cells_{};
  int rows_;
  std::string sgr_ = "\x1b[0m";
  int row_ = 1;
  int column_ = 1;
  bool went_outside_ = false;
};

// The first cell, if any, where `terminal` does not show `console`: its
// glyph, or the colours of a glyph other than a blank. Empty when it shows
// the console exactly.
std::string FirstDifference(const TerminalModel& terminal, const Console& console, int rows);

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_TERMINAL_MODEL_H_
