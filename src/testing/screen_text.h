// SPDX-License-Identifier: MIT
// Reading a console back in tests: rows as text, cells by colour.
#ifndef TARVINE_TESTING_SCREEN_TEXT_H_
#define TARVINE_TESTING_SCREEN_TEXT_H_

#include <string>
#include <vector>

#include "terminal/console.h"

namespace tarvine::testing {

// Rows 1 to 25 as UTF-8, each without its trailing blanks.
std::vector<std::string> ScreenRows(const Console& console);

// Row `row` as UTF-8, without its trailing blanks.
std::string RowText(const Console& console, int row);

// `text` as a row shows it when written from `column`.
std::string Indented(int column, std::string_view text);

// The banner's four rows, from column 18, as the screen shows them.
std::vector<std::string> BannerRows();

// Cells from `column` on for `count` cells of `row`, all in `attribute`.
struct AttributeRun {
  int column;
  int row;
  int count;
  int attribute;
};

// Expects every run to be in its attribute, and names each that is not.
void ExpectAttributes(const Console& console, const std::vector<AttributeRun>& runs);

// The attribute of each cell from `column` on for `count` cells, when they
// all share it; otherwise -1.
int SharedAttribute(const Console& console, int column, int row, int count);

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_SCREEN_TEXT_H_
