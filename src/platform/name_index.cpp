// SPDX-License-Identifier: MIT
#include "platform/name_index.h"

#include <algorithm>
#include <utility>

namespace tarvine {

// Counts the names held under each case-folded form. The least in byte order is kept as the holder
// and the others as twins, so a form's count is one more than its twins. Add and Remove both keep
// this up, and a form with no names left has no entry.
void NameIndex::Clear() {
  holders_.clear();
  twins_.clear();
}

void NameIndex::Add(std::string_view name) {
  const FoldedName folded = FoldCase(name);
  Holders& holders = holders_[folded];
  if (holders.count++ == 0) {
    holders.first = name;
  } else if (name < holders.first) {
    // With ab held, adding AB makes AB the holder and ab a twin.
    twins_.emplace(folded, std::exchange(holders.first, std::string(name)));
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
    const auto [begin, end] = twins_.equal_range(folded);
    // The count is still above zero, so at least one twin exists to take over.
    const auto next = std::min_element(
        begin, end, [](const auto& a, const auto& b) { return a.second < b.second; });
    holders.first = std::move(next->second);
    twins_.erase(next);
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
