// SPDX-License-Identifier: MIT
// The labels start in column 30, so their colons line up in column 44 and
// every value behind them starts in column 46. A count is written over the
// one before it without blanking it first: the counts only grow.
#include "screens/progress_screen.h"

#include <array>
#include <cstdint>

#include "screens/banner.h"
#include "screens/coloured_text.h"
#include "screens/display.h"

namespace tarvine {
namespace {

constexpr int kLabelColumn = 30;
constexpr int kValueColumn = 46;

constexpr int kReadRow = 2;
constexpr int kSortRow = 3;
constexpr int kRenamedRow = 4;
constexpr int kRefusedRow = 5;
constexpr int kBannerRow = 6;

constexpr std::array<char, 4> kSpinner = {'|', '/', '-', '\\'};

void WriteLabel(Program& p, int row, Colour colour, std::string_view label) {
  p.console.GoTo(kLabelColumn, row);
  WriteColour(p, colour, label);
}

void ShowCount(Program& p, std::int16_t value, int row) {
  SetColour(p, kYellow);
  p.console.GoTo(kValueColumn, row);
  p.console.Write(int{value});
}

}  // namespace

void PrepareProgressScreen(Program& p) {
  WriteLabel(p, kReadRow, kWhite, " Reading Files: ");
  WriteLabel(p, kRenamedRow, kWhite, "Renaming Files: ");
  DrawBanner(p, kBannerRow);
}

void ShowReadCount(Program& p) { ShowCount(p, p.FileCount, kReadRow); }

void ShowSortingLabel(Program& p) { WriteLabel(p, kSortRow, kLightGreen, " Sorting Files: "); }

void TurnSortSpinner(Program& p, std::size_t turn) {
  SetColour(p, kYellow);
  p.console.GoTo(kValueColumn, kSortRow);
  p.console.Write(kSpinner[turn % kSpinner.size()]);
}

void ShowValidating(Program& p) {
  WriteCentredLine(p, kSortRow, Blinking(kLightGreen), "Validating new file names");
}

void ClearValidating(Program& p) {
  p.console.GoTo(1, kSortRow);
  p.console.ClearToEndOfLine();
}

void ShowRenamedCount(Program& p) { ShowCount(p, p.NameIndex, kRenamedRow); }

void ShowRefusedCount(Program& p) {
  WriteLabel(p, kRefusedRow, kLightRed, "   Not Renamed: ");
  ShowCount(p, p.RefusedCount, kRefusedRow);
}

void LeaveProgressScreen(Program& p) {
  p.console.GoTo(1, kBannerRow + 3);
  RestoreConsole(p);
}

}  // namespace tarvine
