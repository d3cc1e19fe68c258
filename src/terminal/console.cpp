// SPDX-License-Identifier: MIT
#include "terminal/console.h"

#include <algorithm>
#include <charconv>

namespace tarvine {
namespace {

// IsControl and the switch in Put must name the same codes. One that only Put knew would be drawn
// as a glyph by Write(string_view), which hands Put just the bytes IsControl picks out.
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;

bool IsControl(char c) {
  const auto code = static_cast<std::uint8_t>(c);
  return code == kBell || code == kBackspace || code == kLineFeed || code == kCarriageReturn;
}

}  // namespace

// The observer is not told: no cell changes until the next write or clear uses the attribute.
void Console::set_text_attribute(std::uint8_t attribute) { attribute_ = attribute; }

void Console::set_cursor_shape(CursorShape shape) {
  shape_ = shape;
  Changed();
}

void Console::SetTextColour(std::uint8_t colour) {
  // Colour 140 is 0x8C: its low four bits give 0x0C, and bit 7 makes it blink. The mask 0x70 below
  // drops the old blink bit with the old foreground, so 0x1F becomes 0x10 | 0x8C = 0x9C.
  const auto foreground =
      static_cast<std::uint8_t>(colour < 16 ? colour : ((colour & 0x0F) | 0x80));
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | foreground);
}

void Console::ClearScreen() {
  for (Row& r : rows_) r.fill(Cell{' ', attribute_});
  column_ = 1;
  row_ = 1;
  // Raised before Changed, so that an observer drawing from within the call already sees the new
  // count.
  ++clear_count_;
  Changed();
}

void Console::ClearToEndOfLine() {
  Row& r = rows_[Index(row_)];
  // The cell under the cursor is blanked too, and the cursor stays where it is.
  std::fill(r.begin() + (column_ - 1), r.end(), Cell{' ', attribute_});
  Changed();
}

void Console::GoTo(int column, int row) {
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  column_ = column;
  row_ = row;
  Changed();
}

void Console::Write(std::string_view text) {
  // Each pass draws the run of glyphs before the next control code, then acts on that code:
  // "AB\rC" gives "AB", a carriage return, then "C". A run may be empty.
  while (!text.empty()) {
    const std::size_t glyphs =
        static_cast<std::size_t>(std::find_if(text.begin(), text.end(), IsControl) - text.begin());
    PutGlyphs(text.substr(0, glyphs));
    // With no control code left, text[glyphs] would lie past the end.
    if (glyphs == text.size()) break;
    Put(static_cast<std::uint8_t>(text[glyphs]));
    text.remove_prefix(glyphs + 1);
  }
  Changed();
}

void Console::Write(char c) {
  Put(static_cast<std::uint8_t>(c));
  Changed();
}

void Console::Write(int value) {
  // Room for the longest 32-bit value, "-2147483648", at 11 characters. to_chars adds no
  // terminator, so the length comes from the end pointer.
  std::array<char, 12> digits;
  const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
  PutGlyphs(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
  Changed();
}

void Console::WriteLine() {
  Put(kCarriageReturn);
  Put(kLineFeed);
  Changed();
}

void Console::Put(std::uint8_t code) {
  switch (code) {
    case kBell:
      return;
    case kBackspace:
      column_ = std::max(column_ - 1, 1);
      return;
    case kLineFeed:
      NextRow();
      return;
    case kCarriageReturn:
      column_ = 1;
      return;
    default:
      // The cell is filled before the cursor moves, and a full row wraps at once, so column_ is
      // back within 1 to 80 before the next index is taken.
      rows_[Index(row_)][Index(column_)] = Cell{code, attribute_};
      if (++column_ > kScreenColumns) {
        column_ = 1;
        NextRow();
      }
  }
}

// A row's worth at a time, straight into the cells: the progress screen
// writes thousands of counts a run.
void Console::PutGlyphs(std::string_view glyphs) {
  while (!glyphs.empty()) {
    // At column 79 two cells fit: 80 + 1 - 79.
    const std::size_t fits =
        std::min(glyphs.size(), static_cast<std::size_t>(kScreenColumns + 1 - column_));
    // Taken anew on each pass, because the wrap below changes the row.
    Cell* cells = &rows_[Index(row_)][Index(column_)];
    const std::uint8_t attribute = attribute_;
    for (std::size_t i = 0; i < fits; ++i) {
      cells[i] = Cell{static_cast<std::uint8_t>(glyphs[i]), attribute};
    }
    glyphs.remove_prefix(fits);
    column_ += static_cast<int>(fits);
    if (column_ > kScreenColumns) {
      column_ = 1;
      NextRow();
    }
  }
}

void Console::NextRow() {
  if (row_ < kScreenRows) {
    ++row_;
    return;
  }
  // On row 25 the cursor's row stays the same and the contents move instead: row 1 is lost, and
  // the new bottom row is blank in the current attribute.
  std::move(rows_.begin() + 1, rows_.end(), rows_.begin());
  rows_.back().fill(Cell{' ', attribute_});
}

void Console::Changed() {
  if (observer_ != nullptr) observer_->ConsoleChanged();
}

}  // namespace tarvine
