// SPDX-License-Identifier: MIT
#include "rename/split_name.h"

#include <algorithm>

namespace tarvine {

NameParts SplitName(std::string_view name) {
  const auto path_end =
      std::find_if(name.rbegin(), name.rend(), [](char c) { return c == '\\' || c == ':'; });
  name.remove_prefix(static_cast<std::size_t>(name.rend() - path_end));
  const std::size_t stop = name.find('.');
  if (stop == std::string_view::npos) return {name, {}};
  return {name.substr(0, stop), name.substr(stop)};
}

}  // namespace tarvine
