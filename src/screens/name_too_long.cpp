// SPDX-License-Identifier: MIT
#include "screens/name_too_long.h"

#include "base/conversions.h"
#include "screens/coloured_text.h"
#include "screens/options_summary.h"

namespace tarvine {
namespace {

constexpr std::string_view kPrompt = "Name Being Verified was: ";

// The base name ends at the last full stop; a name without one is all base.
std::size_t BaseLength(std::string_view name) {
  const std::size_t stop = name.rfind('.');
  return stop == std::string_view::npos ? name.size() : stop;
}

// Digits 1 to 9, then the second digit of each position from 10 on (its
// units digit, for every base name that can occur).
char RulerDigit(std::size_t position) {
  const LongText digits = IntegerToText(static_cast<std::int32_t>(position));
  return digits.at(position < 10 ? 1 : 2);
}

}  // namespace

void ShowNameTooLong(Program& p, std::string_view name) {
  p.console.ClearScreen();
  // The longest name the passes can build (51 characters) still starts at
  // column 2.
  const int column = CentringColumn(kPrompt.size() + name.size());
  const int name_column = column + static_cast<int>(kPrompt.size());

  WriteCentredLine(p, 2, Blinking(kLightRed), "Program Terminated");
  WriteCentredLine(p, 4, kLightCyan, "New File Name Length Exceeded 8 Characters!");
  p.console.GoTo(column, 6);
  WriteColour(p, kYellow, kPrompt);
  WriteColour(p, kLightGreen, name);

  const std::size_t base_length = BaseLength(name);
  p.console.GoTo(name_column, 7);
  SetColour(p, kWhite);
  for (std::size_t i = 1; i <= base_length; ++i) p.console.Write(RulerDigit(i));

  p.console.GoTo(name_column, 8);
  const auto count = static_cast<std::int32_t>(base_length);
  WriteHighlighted(p, "(" + IntegerToText(count) + ") Characters!", 0);

  WriteCentredLine(p, 10, kYellow,
                   "No actual files were renamed during the verification procedure!");
  WriteCentredLine(p, 12, kLightCyan, "Correct your command line data and try again!");
  ShowOptionsAndExit(p, FaultyField::kNone, 14, 15, true, ExitCode::kNameTooLong);
}

}  // namespace tarvine
