// Reading a console back in tests: rows as text, cells by colour.
#ifndef TARVINE_TESTING_SCREEN_TEXT_H_
#define TARVINE_TESTING_SCREEN_TEXT_H_

#include <string>
#include <vector>

#include "platform/console.h"

namespace tarvine::testing {

// Rows 1 to 25 as UTF-8, each without its trailing blanks.
std::vector<std::string> ScreenRows(const Console& console);

// Row `row` as UTF-8, without its trailing blanks.
std::string RowText(const Console& console, int row);

// `text` as a row shows it when written from `column`.
std::string Indented(int column, std::string_view text);

// The attribute of each cell from `column` on for `count` cells, when they
// all share it; otherwise -1.
int SharedAttribute(const Console& console, int column, int row, int count);

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_SCREEN_TEXT_H_
