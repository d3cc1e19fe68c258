// SPDX-License-Identifier: MIT
#include "command/options.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/as_typed.h"
#include "base/conversions.h"
#include "base/look_alikes.h"
#include "base/text.h"
#include "core/command_line.h"
#include "platform/command_tail.h"

namespace tarvine {
namespace {

// The mode `word` names, read as the program reads it: upper-cased and cut
// to 8 characters.
Mode ModeNamedBy(const LongText& word) { return ModeOf(UpperCased(word)); }

// Whether word `n` of `tail` is meant as an option where the program would
// read it as something else: a word whose dash look-alikes hide or enclose,
// as a pasted option's, wherever it stands; a plain dash word after the
// words `mode` reads; or one in NEW's number position that is no number
// there, since it would silently start at 0 ("-0" starts at 0).
bool IsOptionAt(const CommandTail& tail, Mode mode, int n) {
  const LongText word = tail.ParamStr(n);
  const std::string folded = FoldLookAlikes(word.view());
  if (!folded.starts_with('-')) return false;
  if (folded != word.view()) return true;
  if (mode == Mode::kNew && n == kNumberWord) {
    return !IsRealNumber(TextCopy(word.view(), 1, kNumberTextLength));
  }
  return mode != Mode::kNone && n > WordsRead(mode);
}

std::string UnknownOption(const CommandTail& tail) {
  const Mode mode = ModeNamedBy(tail.ParamStr(kModeWord));
  for (int n = 1; n <= tail.ParamCount(); ++n) {
    if (IsOptionAt(tail, mode, n)) return std::string(tail.ParamStr(n).view());
  }
  return "";
}

}  // namespace

Options ReadOptions(const std::vector<std::string>& arguments) {
  struct OptionWord {
    std::string_view word;
    bool Options::*flag;
  };
  static constexpr OptionWord kOptionWords[] = {
      {"--dry-run", &Options::dry_run}, {"--help", &Options::help},
      {"--version", &Options::version}, {"--undo", &Options::undo},
      {"--verbose", &Options::verbose},
  };
  Options options;
  for (const std::string& argument : arguments) {
    const std::string folded = FoldLookAlikes(argument);
    const auto option = std::find_if(std::begin(kOptionWords), std::end(kOptionWords),
                                     [&](const OptionWord& o) { return o.word == folded; });
    if (option != std::end(kOptionWords)) {
      options.*(option->flag) = true;
      if (folded != argument) {
        options.read_as += "tarvine: read " + AsTyped(WithInvisiblesNamed(argument)) + " as " +
                           std::string(option->word) + "\n";
      }
    } else {
      options.arguments.push_back(argument);
    }
  }
  options.unknown_option = UnknownOption(CommandTail(options.arguments));
  return options;
}

}  // namespace tarvine
