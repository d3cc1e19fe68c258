#include "testing/screen_text.h"

#include <sstream>

#include "platform/plain_dump.h"

namespace tarvine::testing {

std::vector<std::string> ScreenRows(const Console& console) {
  std::vector<std::string> rows;
  std::istringstream dump(PlainDump(console));
  for (std::string line; std::getline(dump, line);) rows.push_back(line);
  rows.resize(kScreenRows);
  return rows;
}

std::string RowText(const Console& console, int row) {
  return ScreenRows(console)[static_cast<std::size_t>(row - 1)];
}

std::string Indented(int column, std::string_view text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text);
}

int SharedAttribute(const Console& console, int column, int row, int count) {
  const int attribute = console.cell(column, row).attr;
  for (int c = column; c < column + count; ++c) {
    if (console.cell(c, row).attr != attribute) return -1;
  }
  return attribute;
}

}  // namespace tarvine::testing
