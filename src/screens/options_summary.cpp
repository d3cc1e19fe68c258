// SPDX-License-Identifier: MIT
#include "screens/options_summary.h"

#include <vector>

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
  // NumberText wins over InsertPos: the position is converted only when that text is empty, and a
  // position of 0 or less with no text leaves the part empty.
  if (!p.NumberText.empty()) {
    number = p.NumberText;
  } else if (p.InsertPos > 0) {
    number = IntegerToText(p.InsertPos);
  }
  // The leading space parts the number from the mode word before it. With kNumber at fault, "12"
  // becomes " Valid # required: 12", and no number at all still yields the label, so the part is
  // not empty and gets shown.
  if (!number.empty()) number = " " + number;
  if (fault == FaultyField::kNumber) number = " Valid # required:" + number;
  return number;
}

// The closing space keeps this field apart from AddText, which follows it on the line. kPath is
// the one case that leaves the mask itself out.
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

// The summary line, part by part in its colours.
struct SummaryPart {
  Colour colour;
  LongText text;
};

std::vector<SummaryPart> SummaryLine(const Program& p, FaultyField fault) {
  // Without a mask the other fields are left out and nothing blinks here, whatever `fault` says.
  if (p.FileMask.empty()) return {{kWhite, "Options used: "}, {kLightRed, "None"}};
  const bool mask_at_fault = fault == FaultyField::kPath || fault == FaultyField::kMaskNotFound ||
                             fault == FaultyField::kTooManyNames;
  std::vector<SummaryPart> parts = {
      {kWhite, "Options used: "},
      {kYellow, "Tarvine "},
      {mask_at_fault ? Blinking(kLightMagenta) : kLightMagenta, MaskField(p, fault)},
      {kLightCyan, p.AddText + " "},
      {kLightGreen, p.ModeWord},
  };
  const LongText number_part = NumberPart(p, fault);
  if (!number_part.empty()) {
    const bool number_at_fault = fault == FaultyField::kNumber;
    parts.push_back({number_at_fault ? Blinking(kLightMagenta) : kLightRed, number_part});
  }
  return parts;
}

}  // namespace

void ShowOptionsAndExit(Program& p, FaultyField fault, int options_row, int banner_row,
                        bool extra_gap, ExitCode code) {
  const std::vector<SummaryPart> parts = SummaryLine(p, fault);
  // The parts are centred as one line, so their total length must be known before the first is
  // written. After the one GoTo, each part starts where the last one stopped.
  std::size_t length = 0;
  for (const SummaryPart& part : parts) length += part.text.length();
  p.console.GoTo(CentringColumn(length), options_row);
  for (const SummaryPart& part : parts) WriteColour(p, part.colour, part.text);

  if (p.RenameMode == Mode::kNone || p.command_tail.ParamCount() < kModeWord) {
    // The row stays, so that the screen --help shows is the one a run
    // without words shows.
    if (!p.HelpAsked) {
      WriteCentredLine(p, options_row + 1, Blinking(kLightRed),
                       "command line parameter(s) missing");
    }
    ++banner_row;
  }
  // ShowNameTooLong passes banner row 15 with the gap, so its banner starts on row 16, or on row
  // 17 when the missing-parameter branch has added its row too.
  if (extra_gap) ++banner_row;
  DrawBanner(p, banner_row);

  RestoreConsole(p);
  p.console.GoTo(1, banner_row + 3);
  // This function is declared [[noreturn]], so Halt must not come back.
  Halt(code, fault);
}

}  // namespace tarvine
