// SPDX-License-Identifier: MIT
#include "directory/directory_names.h"

#include <algorithm>
#include <cassert>
#include <bit>
#include <limits>

namespace tarvine {
namespace {

constexpr std::uint64_t kRadix = kNameCharacters + 1;
constexpr std::uint64_t kRemoved = std::numeric_limits<std::uint64_t>::max();

// Never 0, as every name has a first character.
std::uint64_t Folded(const DosNameFields& name) {
  std::uint64_t folded = 0;
  // Unrolled: every rename folds three names, and the loop's own counting
  // and branching cost twice the folding.
#pragma GCC unroll 11
  for (std::size_t field = kNameFields; field-- > 0;) folded = folded * kRadix + name.chars[field];
  return folded;
}

DosNameFields Unfolded(std::uint64_t folded, std::uint16_t lower) {
  DosNameFields name{{}, lower};
  for (std::uint8_t& c : name.chars) {
    c = static_cast<std::uint8_t>(folded % kRadix);
    folded /= kRadix;
  }
  return name;
}

}  // namespace

std::size_t DirectoryNames::Home(std::uint64_t folded) const {
  // Fibonacci hashing spreads the numbers of similar names apart.
  const auto bits = static_cast<unsigned>(std::countr_zero(folded_.size()));
  return static_cast<std::size_t>((folded * 0x9E3779B97F4A7C15u) >> (64 - bits));
}

void DirectoryNames::Clear() {
  folded_.clear();
  lower_.clear();
  used_ = 0;
  listed_.clear();
  room_ = kFirstRoom;
}

std::size_t DirectoryNames::CapacityFor(std::size_t names) {
  // Seven eighths full at most; see Insert.
  return std::max(kFirstCapacity, std::bit_ceil((names * 8 + 6) / 7));
}

std::uint16_t DirectoryNames::LowerAt(std::size_t slot) const {
  return lower_.empty() ? 0 : lower_[slot];
}

void DirectoryNames::Reserve(std::size_t names) {
  assert(folded_.empty());
  room_ = std::max(room_, names);
  listed_.reserve(room_);
}

void DirectoryNames::IndexListedNames() {
  GrowTo(CapacityFor(room_));
  for (const DosNameFields& name : listed_) Insert(name);
  // Given back for what the renames allocate next.
  listed_ = {};
}

void DirectoryNames::Grow() { GrowTo(folded_.empty() ? kFirstCapacity : folded_.size() * 2); }

void DirectoryNames::GrowTo(std::size_t capacity) {
  std::vector<std::uint64_t> folded = std::move(folded_);
  std::vector<std::uint16_t> lower = std::move(lower_);
  folded_.assign(capacity, 0);
  if (!lower.empty()) lower_.assign(capacity, 0);
  used_ = 0;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (folded[i] == 0 || folded[i] == kRemoved) continue;
    std::size_t slot = Home(folded[i]);
    while (folded_[slot] != 0) slot = (slot + 1) & (capacity - 1);
    folded_[slot] = folded[i];
    if (!lower.empty()) lower_[slot] = lower[i];
    ++used_;
  }
}

void DirectoryNames::AddToTable(const DosNameFields& name) {
  if (folded_.empty()) IndexListedNames();
  Insert(name);
}

void DirectoryNames::Insert(const DosNameFields& name) {
  // Seven eighths full at most, so that 100000 names take 1 MiB. Linear
  // probing pays for it: just before growing, a lookup walks 8 to 50 slots
  // on average and a few hundred at worst, though in adjacent words.
  if ((used_ + 1) * 8 > folded_.size() * 7) Grow();
  const std::uint64_t folded = Folded(name);
  std::size_t slot = Home(folded);
  while (folded_[slot] != 0) slot = (slot + 1) & (folded_.size() - 1);
  Put(slot, folded, name.lower);
}

std::optional<Text<12>> DirectoryNames::AddUnlessTaken(const DosNameFields& name) {
  if (folded_.empty()) IndexListedNames();
  if ((used_ + 1) * 8 > folded_.size() * 7) Grow();
  const std::uint64_t folded = Folded(name);
  std::optional<Text<12>> first;
  std::size_t slot = Home(folded);
  for (; folded_[slot] != 0; slot = (slot + 1) & (folded_.size() - 1)) {
    if (folded_[slot] != folded) continue;
    const Text<12> holder = NameFromFields(Unfolded(folded, LowerAt(slot)));
    if (!first || holder.view() < first->view()) first = holder;
  }
  if (!first) Put(slot, folded, name.lower);
  return first;
}

void DirectoryNames::Put(std::size_t slot, std::uint64_t folded, std::uint16_t lower) {
  folded_[slot] = folded;
  if (lower != 0 && lower_.empty()) lower_.assign(folded_.size(), 0);
  if (!lower_.empty()) lower_[slot] = lower;
  ++used_;
}

void DirectoryNames::Remove(const DosNameFields& name) {
  if (folded_.empty()) IndexListedNames();
  const std::uint64_t folded = Folded(name);
  for (std::size_t slot = Home(folded); folded_[slot] != 0;
       slot = (slot + 1) & (folded_.size() - 1)) {
    if (folded_[slot] == folded && LowerAt(slot) == name.lower) {
      folded_[slot] = kRemoved;
      return;
    }
  }
}

}  // namespace tarvine
