// SPDX-License-Identifier: MIT
// Only the top row is placed by its row number; the other three follow from
// the line ends, so each row relies on WriteLine moving to the next one.
#include "screens/banner.h"

#include <string>

#include "screens/coloured_text.h"

namespace tarvine {
namespace {

constexpr int kLeftEdge = 18;
constexpr std::size_t kInnerWidth = 44;

constexpr char kHeart = 3;
constexpr char kVertical = static_cast<char>(179);
constexpr char kHorizontal = static_cast<char>(196);
constexpr char kTopLeft = static_cast<char>(218);
constexpr char kTopRight = static_cast<char>(191);
constexpr char kBottomLeft = static_cast<char>(192);
constexpr char kBottomRight = static_cast<char>(217);

// Each slot has a fixed width, so the borders stay in columns 18 and 63.
constexpr std::string_view kDateSlot = "22 December 2026";  // 16
constexpr std::string_view kNoticeSlot = "Free software!";  // 14
static_assert(kDateSlot.size() == 16 && kNoticeSlot.size() == 14);

void WriteBorder(Program& p, char left, char right) {
  std::string border(1, left);
  border.append(kInnerWidth, kHorizontal);
  border += right;
  p.console.Write(border);
  p.console.WriteLine();
}

void StartRow(Program& p) { p.console.GoTo(kLeftEdge, p.console.cursor_row()); }

void EndRow(Program& p) {
  SetColour(p, kLightMagenta);
  p.console.Write(std::string{' ', kVertical});
  p.console.WriteLine();
}

}  // namespace

void DrawBanner(Program& p, int row) {
  p.console.GoTo(kLeftEdge, row);
  SetColour(p, kLightMagenta);
  WriteBorder(p, kTopLeft, kTopRight);

  StartRow(p);
  p.console.Write(std::string{kVertical, ' '});
  WriteColour(p, kLightGreen, "Tarvine");
  WriteColour(p, kRed, std::string{' ', ' ', ' ', kHeart});
  WriteColour(p, kWhite, " Wendelmarquist ");
  WriteColour(p, kRed, std::string{kHeart, ' ', ' ', ' '});
  WriteColour(p, kLightGreen, "Version " TARVINE_VERSION);
  EndRow(p);

  StartRow(p);
  p.console.Write(std::string{kVertical, ' '});
  WriteColour(p, kYellow, kDateSlot);
  for (int i = 0; i < 12; ++i) p.console.Write(' ');
  WriteColour(p, kLightCyan, kNoticeSlot);
  EndRow(p);

  StartRow(p);
  WriteBorder(p, kBottomLeft, kBottomRight);
}

}  // namespace tarvine
