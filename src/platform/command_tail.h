// SPDX-License-Identifier: MIT
// The DOS command tail: the program's arguments joined with one blank each,
// then split into words at every character of code 32 or less. There is no
// quoting, so a tab inside one argument separates two words.
#ifndef TARVINE_PLATFORM_COMMAND_TAIL_H_
#define TARVINE_PLATFORM_COMMAND_TAIL_H_

#include <string>
#include <vector>

#include "base/text.h"

namespace tarvine {

class CommandTail {
 public:
  explicit CommandTail(const std::vector<std::string>& arguments);

  int ParamCount() const { return static_cast<int>(words_.size()); }
  // Word n, counted from 1; the empty text when there is no such word.
  LongText ParamStr(int n) const;

 private:
  std::vector<std::string> words_;
};

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_COMMAND_TAIL_H_
