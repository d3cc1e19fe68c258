// SPDX-License-Identifier: MIT
#include "base/text.h"

namespace tarvine {

LongText TextCopy(std::string_view text, int index, int count) {
  const int start = std::max(index, 1) - 1;
  if (start >= static_cast<int>(text.size()) || count <= 0) {
    return {};
  }
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
}

}  // namespace tarvine
