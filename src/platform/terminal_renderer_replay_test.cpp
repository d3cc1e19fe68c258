// Replays what the renderer sends on a small terminal model and checks that
// the terminal then shows the console: every glyph in place, every glyph in
// its colours. Random console work between frames reaches the renderer's
// corners (the last column, scrolling, clears) that hand-written cases miss.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

#include "platform/cp437.h"
#include "platform/terminal_renderer.h"

namespace tarvine {
namespace {

// Just enough of a VT100 for what the renderer sends: cursor position, erase
// display, SGR and cursor visibility, and UTF-8 glyphs with a pending wrap
// at the last column.
class TerminalModel {
 public:
  struct Shown {
    char32_t glyph = U' ';
    std::string sgr = "\x1b[0m";
  };

  void Feed(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes[i] == '\x1b') {
        const std::size_t end = bytes.find_first_of("HJmhl", i);
        Control(bytes.substr(i, end - i + 1));
        i = end + 1;
      } else {
        i += Glyph(bytes, i);
      }
    }
  }

  const Shown& at(int column, int row) const {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }

 private:
  void Control(const std::string& sequence) {
    const char command = sequence.back();
    const std::string parameters = sequence.substr(2, sequence.size() - 3);
    if (command == 'm') {
      sgr_ = sequence;
    } else if (command == 'H') {
      const std::size_t split = parameters.find(';');
      row_ = split == std::string::npos ? 1 : std::stoi(parameters.substr(0, split));
      column_ = split == std::string::npos ? 1 : std::stoi(parameters.substr(split + 1));
    } else if (command == 'J') {
      for (auto& row : cells_) row.fill(Shown{U' ', sgr_});
    }
  }

  std::size_t Glyph(const std::string& bytes, std::size_t i) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
    char32_t glyph = length == 1 ? lead : length == 2 ? (lead & 0x1F) : (lead & 0x0F);
    for (std::size_t k = 1; k < length; ++k) {
      glyph = (glyph << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    }
    if (column_ > kScreenColumns) {  // the pending wrap
      column_ = 1;
      ++row_;
    }
    cells_[static_cast<std::size_t>(row_ - 1)][static_cast<std::size_t>(column_ - 1)] =
        Shown{glyph, sgr_};
    ++column_;
    return length;
  }

  std::array<std::array<Shown, kScreenColumns>, kScreenRows> cells_{};
  std::string sgr_ = "\x1b[0m";
  int row_ = 1;
  int column_ = 1;
};

void ExpectShows(const TerminalModel& terminal, const Console& console, int frame) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = console.cell(column, row);
      const TerminalModel::Shown& shown = terminal.at(column, row);
      ASSERT_EQ(Cp437Glyph(cell.ch), shown.glyph)
          << "frame " << frame << " column " << column << " row " << row;
      if (shown.glyph != U' ') {
        ASSERT_EQ(SgrFor(cell.attr), shown.sgr)
            << "frame " << frame << " column " << column << " row " << row;
      }
    }
  }
}

TEST(TerminalRendererReplayTest, TheTerminalShowsTheConsoleAfterEveryFrame) {
  std::mt19937 random(20261222);
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };
  Console console;
  TerminalRenderer renderer(kScreenRows);
  TerminalModel terminal;
  console.ClearScreen();
  for (int frame = 1; frame <= 400; ++frame) {
    for (int operation = pick(1, 12); operation > 0; --operation) {
      switch (pick(0, 9)) {
        case 0:
          console.SetTextColour(static_cast<std::uint8_t>(pick(0, 255)));
          break;
        case 1:
          console.GoTo(pick(0, 81), pick(0, 26));
          break;
        case 2:
          console.ClearToEndOfLine();
          break;
        case 3:
          if (pick(0, 20) == 0) console.ClearScreen();
          break;
        case 4:
          console.WriteLine();
          break;
        default: {
          std::string text;
          for (int n = pick(1, 30); n > 0; --n) text += static_cast<char>(pick(0, 255));
          console.Write(text);
        }
      }
    }
    terminal.Feed(renderer.Render(console));
    ExpectShows(terminal, console, frame);
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace tarvine
