#include "rename/split_name.h"

namespace tarvine {

NameParts SplitName(std::string_view name) {
  if (const std::size_t path_end = name.find_last_of("\\:"); path_end != std::string_view::npos) {
    name.remove_prefix(path_end + 1);
  }
  const std::size_t stop = name.find('.');
  if (stop == std::string_view::npos) return {name, {}};
  return {name.substr(0, stop), name.substr(stop)};
}

}  // namespace tarvine
