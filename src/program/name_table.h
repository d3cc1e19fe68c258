// SPDX-License-Identifier: MIT
// The table of matched names: up to kMaxNames entries of at most 12 characters,
// numbered from 1 like the program counts them.
#ifndef TARVINE_PROGRAM_NAME_TABLE_H_
#define TARVINE_PROGRAM_NAME_TABLE_H_

#include <array>
#include <cassert>

#include "base/limits.h"
#include "base/text.h"

namespace tarvine {

using FileName = Text<12>;

class FileNameTable {
 public:
  FileName& operator[](int n) { return entries_[Index(n)]; }
  const FileName& operator[](int n) const { return entries_[Index(n)]; }

 private:
  static std::size_t Index(int n) {
    assert(n >= 1 && n <= kMaxNames);
    return static_cast<std::size_t>(n - 1);
  }

  std::array<FileName, kMaxNames> entries_{};
};

}  // namespace tarvine

#endif  // TARVINE_PROGRAM_NAME_TABLE_H_
