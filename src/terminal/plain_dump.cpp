// SPDX-License-Identifier: MIT
#include "terminal/plain_dump.h"

#include "terminal/cp437.h"

namespace tarvine {
namespace {

// Codes 0 and 32 both show as a blank.
bool IsBlank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }

// The number of cells up to the last one that is not blank.
int UsedWidth(const Console::Row& row) {
  int width = kScreenColumns;
  while (width > 0 && IsBlank(row[static_cast<std::size_t>(width - 1)])) --width;
  return width;
}

}  // namespace

int LastUsedRow(const Console& console) {
  int last_row = kScreenRows;
  while (last_row > 0 && UsedWidth(console.row(last_row)) == 0) --last_row;
  return last_row;
}

std::string PlainDump(const Console& console) {
  const int last_row = LastUsedRow(console);
  std::string text;
  for (int r = 1; r <= last_row; ++r) {
    const Console::Row& row = console.row(r);
    const int width = UsedWidth(row);
    for (int c = 0; c < width; ++c) AppendGlyphUtf8(row[static_cast<std::size_t>(c)].ch, text);
    text += '\n';
  }
  return text;
}

}  // namespace tarvine
