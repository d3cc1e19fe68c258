// SPDX-License-Identifier: MIT
#include "screens/options_summary.h"

#include "core/conversions.h"
#include "screens/banner.h"
#include "screens/display.h"
#include "screens/output.h"

namespace tarvine {
namespace {

// " Valid # required:" when the fourth parameter was the fault, then the
// number as given, if any.
void BuildNumberPart(Program& p) {
  p.WorkText = "";
  if (!p.NumberText.empty()) {
    p.WorkText = p.NumberText;
  } else if (p.InsertPos > 0) {
    p.WorkText = IntegerToText(p.InsertPos);
  }
  if (!p.WorkText.empty()) p.WorkText = " " + p.WorkText;
  if (p.NumberRequired) p.WorkText = " Valid # required:" + p.WorkText;
}

Text<30> MaskField(const Program& p) {
  if (p.PathGiven) return "Use No Path: ";
  if (p.MaskNotFound) return "Not Found: " + p.FileMask + " ";
  if (p.TooManyNames) return "Too Many: " + p.FileMask + " ";
  return p.FileMask + " ";
}

}  // namespace

void ShowOptionsAndExit(Program& p, int options_row, int banner_row, bool extra_gap,
                        ExitCode code) {
  BuildNumberPart(p);
  const Text<30> mask_field = MaskField(p);
  const bool mask_at_fault = p.PathGiven || p.MaskNotFound || p.TooManyNames;
  const std::size_t length = p.FileMask.empty() ? 18
                                                : 23 + mask_field.length() + p.AddText.length() +
                                                      p.ModeWord.length() + p.WorkText.length();

  p.console.GoTo(CentringColumn(length), options_row);
  WriteColour(p, kWhite, "Options used: ");
  if (p.FileMask.empty()) {
    WriteColour(p, kLightRed, "None");
  } else {
    WriteColour(p, kYellow, "Tarvine ");
    WriteColour(p, mask_at_fault ? Blinking(kLightMagenta) : kLightMagenta, mask_field);
    WriteColour(p, kLightCyan, p.AddText + " ");
    WriteColour(p, kLightGreen, p.ModeWord);
    if (!p.WorkText.empty()) {
      WriteColour(p, p.NumberRequired ? Blinking(kLightMagenta) : kLightRed, p.WorkText);
    }
  }

  if (p.RenameMode == Mode::kNone || p.command_tail.ParamCount() < 3) {
    WriteCentredLine(p, options_row + 1, Blinking(kLightRed), "command line parameter(s) missing");
    ++banner_row;
  }
  if (extra_gap) ++banner_row;
  DrawBanner(p, banner_row);

  RestoreConsole(p);
  p.console.GoTo(1, banner_row + 3);
  Halt(code);
}

}  // namespace tarvine
