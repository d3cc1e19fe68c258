// SPDX-License-Identifier: MIT
#include "core/command_line.h"

#include <limits>
#include <string_view>

#include "base/conversions.h"
#include "screens/help_screen.h"

namespace tarvine {
namespace {

constexpr int kFirstInsertPos = 1;
constexpr int kLastInsertPos = 8;

void ReadInsertPos(Program& p) {
  const LongText param = p.command_tail.ParamStr(kNumberWord);
  if (param.empty()) ShowHelp(p, FaultyField::kNumber);
  const std::int32_t position = ParseInteger(param);
  // A value beyond 16 bits cannot be held; it is kept as 0, so the summary
  // shows that a valid number is required without repeating a wrong one.
  const bool fits = position >= std::numeric_limits<std::int16_t>::min() &&
                    position <= std::numeric_limits<std::int16_t>::max();
  p.InsertPos = fits ? static_cast<std::int16_t>(position) : 0;
  if (position < kFirstInsertPos || position > kLastInsertPos) {
    ShowHelp(p, FaultyField::kNumber);
  }
}

void ReadStartNumber(Program& p) {
  const LongText param = p.command_tail.ParamStr(kNumberWord);
  if (param.empty()) ShowHelp(p, FaultyField::kNumber);
  p.NumberText = TextCopy(param, 1, kNumberTextLength);
  p.StartNumber = ParseReal(p.NumberText);
  if (p.StartNumber < 0) ShowHelp(p, FaultyField::kNumber);
}

// "/" counts with "\" and ":": a mask with any of them names another
// directory, and its matches would be renamed in this one.
bool HoldsPath(std::string_view mask) {
  return mask.find_first_of("\\:/") != std::string_view::npos;
}

}  // namespace

Mode ModeOf(const Text<8>& word) {
  if (word == "FRONT") return Mode::kFront;
  if (word == "INSERT") return Mode::kInsert;
  if (word == "END") return Mode::kEnd;
  if (word == "NEW") return Mode::kNew;
  return Mode::kNone;
}

int WordsRead(Mode mode) {
  switch (mode) {
    case Mode::kFront:
    case Mode::kEnd:
      return kModeWord;
    case Mode::kInsert:
    case Mode::kNew:
      return kNumberWord;
    case Mode::kNone:
      return 0;
  }
  return 0;
}

void ParseCommandLine(Program& p) {
  p.FileMask = UpperCased(p.command_tail.ParamStr(kMaskWord));
  p.AddText = UpperCased(p.command_tail.ParamStr(kTextWord));
  p.ModeWord = UpperCased(p.command_tail.ParamStr(kModeWord));

  p.RenameMode = ModeOf(p.ModeWord);
  if (p.RenameMode == Mode::kInsert) ReadInsertPos(p);
  if (p.RenameMode == Mode::kNew) ReadStartNumber(p);

  if (HoldsPath(p.FileMask)) ShowHelp(p, FaultyField::kPath);
  if (p.command_tail.ParamCount() < kModeWord || p.RenameMode == Mode::kNone) {
    ShowHelp(p, FaultyField::kNone);
  }
}

}  // namespace tarvine
