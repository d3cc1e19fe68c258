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
std::uint64_t Packed(const DosNameFields& name) {
  std::uint64_t packed = 0;
  for (std::size_t field = kNameFields; field-- > 0;) packed = packed * kRadix + name.chars[field];
  return packed;
}

DosNameFields Unpacked(std::uint64_t packed, std::uint16_t lower) {
  DosNameFields name{{}, lower};
  for (std::uint8_t& c : name.chars) {
    c = static_cast<std::uint8_t>(packed % kRadix);
    packed /= kRadix;
  }
  return name;
}

}  // namespace

std::size_t DirectoryNames::Home(std::uint64_t packed) const {
  // Fibonacci hashing spreads the numbers of similar names apart.
  const auto bits = static_cast<unsigned>(std::countr_zero(packed_.size()));
  return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15u) >> (64 - bits));
}

void DirectoryNames::Clear() {
  packed_.clear();
  lower_.clear();
  used_ = 0;
  listed_.clear();
  list_length_ = kFirstListLength;
}

std::size_t DirectoryNames::CapacityFor(std::size_t names) {
  // Seven eighths full at most; see Insert.
  return std::max(kFirstCapacity, std::bit_ceil((names * 8 + 6) / 7));
}

std::uint16_t DirectoryNames::LowerAt(std::size_t slot) const {
  return lower_.empty() ? 0 : lower_[slot];
}

void DirectoryNames::Reserve(std::size_t names) {
  assert(packed_.empty());
  list_length_ = std::max(list_length_, names);
  listed_.reserve(list_length_);
}

void DirectoryNames::IndexListedNames() {
  GrowTo(CapacityFor(list_length_));
  for (const DosNameFields& name : listed_) Insert(name);
  // Given back for what the renames allocate next.
  listed_ = {};
}

void DirectoryNames::Grow() { GrowTo(packed_.empty() ? kFirstCapacity : packed_.size() * 2); }

void DirectoryNames::GrowTo(std::size_t capacity) {
  std::vector<std::uint64_t> packed = std::move(packed_);
  std::vector<std::uint16_t> lower = std::move(lower_);
  packed_.assign(capacity, 0);
  if (!lower.empty()) lower_.assign(capacity, 0);
  used_ = 0;
  for (std::size_t i = 0; i < packed.size(); ++i) {
    if (packed[i] == 0 || packed[i] == kRemoved) continue;
    std::size_t slot = Home(packed[i]);
    while (packed_[slot] != 0) slot = (slot + 1) & (capacity - 1);
    packed_[slot] = packed[i];
    if (!lower.empty()) lower_[slot] = lower[i];
    ++used_;
  }
}

void DirectoryNames::AddToTable(const DosNameFields& name) {
  if (packed_.empty()) IndexListedNames();
  Insert(name);
}

void DirectoryNames::Insert(const DosNameFields& name) {
  // Seven eighths full at most, so that 100000 names take 1 MiB. Linear
  // probing pays for it: just before growing, a lookup walks 8 to 50 slots
  // on average and a few hundred at worst, though in adjacent words.
  if ((used_ + 1) * 8 > packed_.size() * 7) Grow();
  const std::uint64_t packed = Packed(name);
  std::size_t slot = Home(packed);
  while (packed_[slot] != 0) slot = (slot + 1) & (packed_.size() - 1);
  Put(slot, packed, name.lower);
}

std::optional<Text<12>> DirectoryNames::AddUnlessTaken(const DosNameFields& name) {
  if (packed_.empty()) IndexListedNames();
  if ((used_ + 1) * 8 > packed_.size() * 7) Grow();
  const std::uint64_t packed = Packed(name);
  std::optional<Text<12>> first;
  std::size_t slot = Home(packed);
  for (; packed_[slot] != 0; slot = (slot + 1) & (packed_.size() - 1)) {
    if (packed_[slot] != packed) continue;
    const Text<12> held_by = NameFromFields(Unpacked(packed, LowerAt(slot)));
    if (!first || held_by.view() < first->view()) first = held_by;
  }
  if (!first) Put(slot, packed, name.lower);
  return first;
}

void DirectoryNames::Put(std::size_t slot, std::uint64_t packed, std::uint16_t lower) {
  packed_[slot] = packed;
  if (lower != 0 && lower_.empty()) lower_.assign(packed_.size(), 0);
  if (!lower_.empty()) lower_[slot] = lower;
  ++used_;
}

void DirectoryNames::Remove(const DosNameFields& name) {
  if (packed_.empty()) IndexListedNames();
  const std::uint64_t packed = Packed(name);
  for (std::size_t slot = Home(packed); packed_[slot] != 0;
       slot = (slot + 1) & (packed_.size() - 1)) {
    if (packed_[slot] == packed && LowerAt(slot) == name.lower) {
      packed_[slot] = kRemoved;
      return;
    }
  }
}

}  // namespace tarvine
