// SPDX-License-Identifier: MIT
#include "core/options.h"

#include <algorithm>
#include <array>

#include "core/command_line.h"
#include "core/text.h"
#include "platform/command_tail.h"

namespace tarvine {
namespace {

// How many words the mode named by `word` reads, or 0 for no mode. The word
// is read as the program reads it: upper-cased and cut to 8 characters.
int WordsRead(const LongText& word) {
  std::array<char, 8> upper;
  const std::size_t length = std::min(word.length(), upper.size());
  for (std::size_t i = 0; i < length; ++i) upper[i] = UpperChar(word.at(i + 1));
  switch (ModeOf(std::string_view(upper.data(), length))) {
    case Mode::kFront:
    case Mode::kEnd:
      return 3;
    case Mode::kInsert:
    case Mode::kNew:
      return 4;
    case Mode::kNone:
      return 0;
  }
  return 0;
}

}  // namespace

Options ReadOptions(const std::vector<std::string>& arguments) {
  Options options;
  for (const std::string& argument : arguments) {
    if (argument == "--dry-run") {
      options.dry_run = true;
    } else if (argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else {
      options.arguments.push_back(argument);
    }
  }
  const CommandTail tail(options.arguments);
  const int read = WordsRead(tail.ParamStr(3));
  for (int n = read + 1; read != 0 && n <= tail.ParamCount(); ++n) {
    const LongText word = tail.ParamStr(n);
    if (word.at(1) == '-') {
      options.unknown_option = std::string(word.view());
      break;
    }
  }
  return options;
}

}  // namespace tarvine
