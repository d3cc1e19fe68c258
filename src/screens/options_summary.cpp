// SPDX-License-Identifier: MIT
#include "screens/options_summary.h"

#include "base/conversions.h"
#include "program/command_words.h"
#include "screens/banner.h"
#include "screens/coloured_text.h"
#include "screens/display.h"

namespace tarvine {
namespace {

// " Valid # required:" when the fourth parameter was the fault, then the
// number as given, if any.
LongText NumberPart(const Program& p, FaultyField fault) {
  LongText number;
  if (!p.NumberText.empty()) {
    number = p.NumberText;
  } else if (p.InsertPos > 0) {
    number = IntegerToText(p.InsertPos);
  }
  if (!number.empty()) number = " " + number;
  if (fault == FaultyField::kNumber) number = " Valid # required:" + number;
  return number;
}

Text<30> MaskField(const Program& p, FaultyField fault) {
  switch (fault) {
    case FaultyField::kPath:
      return "Use No Path: ";
    case FaultyField::kMaskNotFound:
      return "Not Found: " + p.FileMask + " ";
    case FaultyField::kTooManyNames:
      return "Too Many: " + p.FileMask + " ";
    case FaultyField::kNone:
    case FaultyField::kNumber:
      break;
  }
  return p.FileMask + " ";
}

}  // namespace

void ShowOptionsAndExit(Program& p, FaultyField fault, int options_row, int banner_row,
                        bool extra_gap, ExitCode code) {
  const LongText number_part = NumberPart(p, fault);
  const Text<30> mask_field = MaskField(p, fault);
  const bool mask_at_fault = fault == FaultyField::kPath || fault == FaultyField::kMaskNotFound ||
                             fault == FaultyField::kTooManyNames;
  const std::size_t length = p.FileMask.empty() ? 18
                                                : 23 + mask_field.length() + p.AddText.length() +
                                                      p.ModeWord.length() + number_part.length();

  p.console.GoTo(CentringColumn(length), options_row);
  WriteColour(p, kWhite, "Options used: ");
  if (p.FileMask.empty()) {
    WriteColour(p, kLightRed, "None");
  } else {
    WriteColour(p, kYellow, "Tarvine ");
    WriteColour(p, mask_at_fault ? Blinking(kLightMagenta) : kLightMagenta, mask_field);
    WriteColour(p, kLightCyan, p.AddText + " ");
    WriteColour(p, kLightGreen, p.ModeWord);
    if (!number_part.empty()) {
      const bool number_at_fault = fault == FaultyField::kNumber;
      WriteColour(p, number_at_fault ? Blinking(kLightMagenta) : kLightRed, number_part);
    }
  }

  if (p.RenameMode == Mode::kNone || p.command_tail.ParamCount() < kModeWord) {
    // The row stays, so that the screen --help shows is the one a run
    // without words shows.
    if (!p.HelpAsked) {
      WriteCentredLine(p, options_row + 1, Blinking(kLightRed),
                       "command line parameter(s) missing");
    }
    ++banner_row;
  }
  if (extra_gap) ++banner_row;
  DrawBanner(p, banner_row);

  RestoreConsole(p);
  p.console.GoTo(1, banner_row + 3);
  Halt(code, fault);
}

}  // namespace tarvine
