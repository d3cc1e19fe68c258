// SPDX-License-Identifier: MIT
// The console: an 80x25 grid of cells, each a code page 437 byte and a DOS
// attribute, with a cursor (column, row, shape) and the text attribute that
// every write and clear uses. It is plain data and the one truth about the
// screen; renderers only show it.
#ifndef TARVINE_TERMINAL_CONSOLE_H_
#define TARVINE_TERMINAL_CONSOLE_H_

#include <array>
#include <cstdint>
#include <string_view>

namespace tarvine {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr std::uint8_t kStartAttribute = 0x07;  // light grey on black

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = kStartAttribute;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Scan lines of the text cursor; a start line with bit 5 set hides it.
struct CursorShape {
  std::uint8_t start = 6;
  std::uint8_t end = 7;
  bool hidden() const { return (start & 0x20) != 0; }
  friend bool operator==(const CursorShape&, const CursorShape&) = default;
};

// Told after every change, so a renderer can decide when to draw.
class ConsoleObserver {
 public:
  virtual ~ConsoleObserver() = default;
  virtual void ConsoleChanged() = 0;
};

class Console {
 public:
  using Row = std::array<Cell, kScreenColumns>;

  // Coordinates are 1-based: column 1-80, row 1-25.
  const Cell& cell(int column, int row) const { return rows_[Index(row)][Index(column)]; }
  const Row& row(int row) const { return rows_[Index(row)]; }
  int cursor_column() const { return column_; }
  int cursor_row() const { return row_; }
  std::uint8_t text_attribute() const { return attribute_; }
  CursorShape cursor_shape() const { return shape_; }
  // Counts ClearScreen calls, so a renderer can clear its own screen too.
  std::uint32_t clear_count() const { return clear_count_; }

  void set_observer(ConsoleObserver* observer) { observer_ = observer; }
  void set_text_attribute(std::uint8_t attribute);
  void set_cursor_shape(CursorShape shape);

  // Keeps the background; colours of 16 or more blink in colour & 15.
  void SetTextColour(std::uint8_t colour);
  void ClearScreen();
  void ClearToEndOfLine();
  // A position off the screen is ignored: the cursor stays.
  void GoTo(int column, int row);

  // Codes 7, 8, 10 and 13 act as controls; every other byte is a glyph.
  // Writing past column 80 goes on at the next row, and moving below row 25
  // scrolls the screen up.
  void Write(std::string_view text);
  void Write(char c);
  void Write(int value);
  void WriteLine();

 private:
  static std::size_t Index(int one_based) { return static_cast<std::size_t>(one_based - 1); }
  void Put(std::uint8_t code);
  // Bytes that hold no control code.
  void PutGlyphs(std::string_view glyphs);
  void NextRow();
  void Changed();

  std::array<Row, kScreenRows> rows_{};
  int column_ = 1;
  int row_ = 1;
  std::uint8_t attribute_ = kStartAttribute;
  CursorShape shape_;
  std::uint32_t clear_count_ = 0;
  ConsoleObserver* observer_ = nullptr;
};

}  // namespace tarvine

#endif  // TARVINE_TERMINAL_CONSOLE_H_
