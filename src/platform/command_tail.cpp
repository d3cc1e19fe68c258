// SPDX-License-Identifier: MIT
#include "platform/command_tail.h"

namespace tarvine {
namespace {

// Builds the word list once, in the constructor, for ParamStr to look up by number. Without the
// cast, bytes above 127 would be negative where char is signed and would split words.
bool SeparatesWords(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

CommandTail::CommandTail(const std::vector<std::string>& arguments) {
  std::string word;
  const auto end_word = [&] {
    // Runs of separators and empty arguments leave no word behind.
    if (!word.empty()) words_.push_back(std::move(word));
    word.clear();
  };
  for (const std::string& argument : arguments) {
    for (const char c : argument) {
      if (SeparatesWords(c)) {
        end_word();
      } else {
        word += c;
      }
    }
    end_word();
  }
}

LongText CommandTail::ParamStr(int n) const {
  if (n < 1 || n > ParamCount()) return {};
  return std::string_view(words_[static_cast<std::size_t>(n - 1)]);
}

}  // namespace tarvine
