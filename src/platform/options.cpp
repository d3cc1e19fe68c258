// SPDX-License-Identifier: MIT
#include "platform/options.h"

#include "core/text.h"
#include "platform/command_tail.h"

namespace tarvine {
namespace {

// How many words the mode named by `word` reads, or 0 for no mode.
int WordsRead(const LongText& word) {
  std::string mode(word.view());
  for (char& c : mode) c = UpperChar(c);
  if (mode == "FRONT" || mode == "END") return 3;
  if (mode == "INSERT" || mode == "NEW") return 4;
  return 0;
}

}  // namespace

// The three flags match by exact spelling and count wherever they stand, even after the mode's
// words.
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
  // Built from what is left once the flags are out, so "--dry-run" in front does not shift the
  // mode from word 3.
  const CommandTail tail(options.arguments);
  const int read = WordsRead(tail.ParamStr(3));
  // FRONT reads 3 words, so checking starts at word 4; INSERT reads 4, so it starts at 5. A
  // leading '-' within the words read is not reported.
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
