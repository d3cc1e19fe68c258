// SPDX-License-Identifier: MIT
// The names of a directory as DOS compares them, ignoring case: which entry
// holds a name. On Linux two entries can differ only in case, so a folded
// name can have several holders, and renaming one leaves the name taken.
#ifndef TARVINE_PLATFORM_NAME_INDEX_H_
#define TARVINE_PLATFORM_NAME_INDEX_H_

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/dos_names.h"

namespace tarvine {

class NameIndex {
 public:
  void Clear();
  // `name` is a valid 8.3 name of an entry.
  void Add(std::string_view name);
  void Remove(std::string_view name);
  // The entry whose name equals `name` ignoring case, the first in byte
  // order of those that do, so the answer does not hang on the order in
  // which they were added; or nullptr.
  const std::string* Holder(std::string_view name) const;

 private:
  struct Holders {
    std::string first;  // the least in byte order
    int count = 0;
  };

  std::unordered_map<FoldedName, Holders, FoldedNameHash> holders_;
  // The second and later holders of a name: only case twins have them.
  std::unordered_multimap<FoldedName, std::string, FoldedNameHash> twins_;
};

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_NAME_INDEX_H_
