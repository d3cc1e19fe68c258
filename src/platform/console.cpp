// SPDX-License-Identifier: MIT
#include "platform/console.h"

#include <algorithm>
#include <charconv>

namespace tarvine {
namespace {

// Keeps a text screen in memory: a grid of cells, a cursor counted from 1 and the attribute that
// new cells take. The Write functions feed bytes to Put, which obeys four control codes and stores
// any other byte as a cell, wrapping and scrolling through NextRow. Put and NextRow do not notify
// the observer; their callers do so once through Changed, after the whole text is in place.
constexpr std::uint8_t kBell = 7;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kLineFeed = 10;
constexpr std::uint8_t kCarriageReturn = 13;

}  // namespace

// No cell changes until something is written or cleared, so the observer is not told.
void Console::set_text_attribute(std::uint8_t attribute) { attribute_ = attribute; }

void Console::set_cursor_shape(CursorShape shape) {
  shape_ = shape;
  Changed();
}

void Console::SetTextColour(std::uint8_t colour) {
  // Colours from 16 up keep their low four bits and set bit 7: 20 becomes 0x84.
  const auto foreground =
      static_cast<std::uint8_t>(colour < 16 ? colour : ((colour & 0x0F) | 0x80));
  // The background in bits 4 to 6 stays, and an old bit 7 is dropped: 0x1F with colour 20 gives
  // 0x94.
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | foreground);
}

void Console::ClearScreen() {
  for (Row& r : rows_) r.fill(Cell{' ', attribute_});
  column_ = 1;
  row_ = 1;
  ++clear_count_;
  Changed();
}

void Console::ClearToEndOfLine() {
  Row& r = rows_[Index(row_)];
  std::fill(r.begin() + (column_ - 1), r.end(), Cell{' ', attribute_});
  Changed();
}

void Console::GoTo(int column, int row) {
  // A position off the screen is ignored, which keeps the cursor valid as an index into the rows.
  if (column < 1 || column > kScreenColumns || row < 1 || row > kScreenRows) return;
  column_ = column;
  row_ = row;
  Changed();
}

void Console::Write(std::string_view text) {
  for (const char c : text) Put(static_cast<std::uint8_t>(c));
  Changed();
}

void Console::Write(char c) {
  Put(static_cast<std::uint8_t>(c));
  Changed();
}

void Console::Write(int value) {
  // The longest int takes 11 characters, a sign and ten digits, so the conversion fits.
  std::array<char, 12> digits{};
  const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  Write(std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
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
      rows_[Index(row_)][Index(column_)] = Cell{code, attribute_};
      // The wrap happens as soon as the last column is filled, so a character put in the bottom
      // right corner scrolls the screen at once.
      if (++column_ > kScreenColumns) {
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
  // On the last row the cursor stays and the text moves up: the top row is lost, and the new
  // bottom row takes the current attribute.
  std::move(rows_.begin() + 1, rows_.end(), rows_.begin());
  rows_.back().fill(Cell{' ', attribute_});
}

void Console::Changed() {
  if (observer_ != nullptr) observer_->ConsoleChanged();
}

}  // namespace tarvine
