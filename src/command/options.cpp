// SPDX-License-Identifier: MIT
#include "command/options.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "base/conversions.h"
#include "base/text.h"
#include "core/command_line.h"
#include "platform/command_tail.h"

namespace tarvine {
namespace {

// The mode `word` names, read as the program reads it: upper-cased and cut
// to 8 characters.
Mode ModeNamedBy(const LongText& word) {
  std::array<char, 8> upper;
  const std::size_t length = std::min(word.length(), upper.size());
  for (std::size_t i = 0; i < length; ++i) upper[i] = UpperChar(word.at(i + 1));
  return ModeOf(std::string_view(upper.data(), length));
}

// A dash, or the en or em dash (in UTF-8) that a command pasted from a web
// page has in its place.
bool LooksLikeOption(const LongText& word) {
  const std::string_view text = word.view();
  return text.starts_with('-') || text.starts_with("\xE2\x80\x93") ||
         text.starts_with("\xE2\x80\x94");
}

// NEW's start number may begin with a minus sign ("-0" starts at 0), but a
// dash word that is no number there would silently start at 0.
bool IsOptionForNumber(const LongText& word) {
  return LooksLikeOption(word) && !IsRealNumber(TextCopy(word.view(), 1, kNumberTextLength));
}

std::string UnknownOption(const CommandTail& tail) {
  const Mode mode = ModeNamedBy(tail.ParamStr(kModeWord));
  if (mode == Mode::kNew && IsOptionForNumber(tail.ParamStr(kNumberWord))) {
    return std::string(tail.ParamStr(kNumberWord).view());
  }
  for (int n = WordsRead(mode) + 1; mode != Mode::kNone && n <= tail.ParamCount(); ++n) {
    const LongText word = tail.ParamStr(n);
    if (LooksLikeOption(word)) return std::string(word.view());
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
    const auto option = std::find_if(std::begin(kOptionWords), std::end(kOptionWords),
                                     [&](const OptionWord& o) { return o.word == argument; });
    if (option != std::end(kOptionWords)) {
      options.*(option->flag) = true;
    } else {
      options.arguments.push_back(argument);
    }
  }
  options.unknown_option = UnknownOption(CommandTail(options.arguments));
  return options;
}

}  // namespace tarvine
