// SPDX-License-Identifier: MIT
#include "testing/screen_text.h"

#include <gtest/gtest.h>

#include <sstream>

#include "terminal/plain_dump.h"

namespace tarvine::testing {

// Reads a console back as rows of text and checks its colours. Rows and columns count from 1
// throughout. RowText picks its row from ScreenRows, which dumps the whole screen at each call,
// and ExpectAttributes leaves each run to SharedAttribute.
std::vector<std::string> ScreenRows(const Console& console) {
  std::vector<std::string> rows;
  std::istringstream dump(PlainDump(console));
  for (std::string line; std::getline(dump, line);) rows.push_back(line);
  // Pads a shorter dump with empty rows, so that RowText can index any row of the screen.
  rows.resize(kScreenRows);
  return rows;
}

std::string RowText(const Console& console, int row) {
  return ScreenRows(console)[static_cast<std::size_t>(row - 1)];
}

std::string Indented(int column, std::string_view text) {
  return std::string(static_cast<std::size_t>(column - 1), ' ') + std::string(text);
}

std::vector<std::string> BannerRows() {
  return {Indented(18, "┌────────────────────────────────────────────┐"),
          Indented(18, "│ Tarvine   ♥ Wendelmarquist ♥   Version 1.2 │"),
          Indented(18, "│ 22 December 2026            Free software! │"),
          Indented(18, "└────────────────────────────────────────────┘")};
}

void ExpectAttributes(const Console& console, const std::vector<AttributeRun>& runs) {
  for (const AttributeRun& run : runs) {
    // A run of mixed attributes comes back as -1 and so fails against any real one; the loop still
    // goes on to the remaining runs.
    EXPECT_EQ(run.attribute, SharedAttribute(console, run.column, run.row, run.count))
        << "case column " << run.column << " row " << run.row;
  }
}

int SharedAttribute(const Console& console, int column, int row, int count) {
  const int attribute = console.cell(column, row).attr;
  for (int c = column; c < column + count; ++c) {
    if (console.cell(c, row).attr != attribute) return -1;
  }
  return attribute;
}

}  // namespace tarvine::testing
