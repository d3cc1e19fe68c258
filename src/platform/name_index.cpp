#include "platform/name_index.h"

namespace tarvine {

void NameIndex::Clear() {
  holders_.clear();
  twins_.clear();
}

void NameIndex::Add(std::string_view name) {
  const FoldedName folded = FoldCase(name);
  Holders& holders = holders_[folded];
  if (holders.count++ == 0) {
    holders.first = name;
  } else {
    twins_.emplace(folded, name);
  }
}

void NameIndex::Remove(std::string_view name) {
  const FoldedName folded = FoldCase(name);
  const auto found = holders_.find(folded);
  if (found == holders_.end()) return;
  Holders& holders = found->second;
  if (holders.first == name) {
    if (--holders.count == 0) {
      holders_.erase(found);
      return;
    }
    // A twin takes the first place.
    const auto twin = twins_.find(folded);
    holders.first = std::move(twin->second);
    twins_.erase(twin);
    return;
  }
  const auto [begin, end] = twins_.equal_range(folded);
  for (auto twin = begin; twin != end; ++twin) {
    if (twin->second == name) {
      twins_.erase(twin);
      --holders.count;
      return;
    }
  }
}

const std::string* NameIndex::Holder(std::string_view name) const {
  const auto found = holders_.find(FoldCase(name));
  return found == holders_.end() ? nullptr : &found->second.first;
}

}  // namespace tarvine
