// SPDX-License-Identifier: MIT
#include "rename/split_name.h"

namespace tarvine {

NameParts SplitName(std::string_view name) {
  const std::size_t stop = name.find('.');
  if (stop == std::string_view::npos) return {name, {}};
  // The stop goes with the extension, so base + extension needs no stop added.
  return {name.substr(0, stop), name.substr(stop)};
}

}  // namespace tarvine
