// SPDX-License-Identifier: MIT
#include "directory/directory_names.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <utility>

namespace tarvine {
namespace {

constexpr std::uint64_t kRadix = kNameCharacters + 1;
constexpr std::uint64_t kRemoved = std::numeric_limits<std::uint64_t>::max();

// What each field's number is multiplied by: 53 to the power of its place.
constexpr std::array<std::uint64_t, kNameFields> kPlaceValues = [] {
  std::array<std::uint64_t, kNameFields> values{};
  std::uint64_t value = 1;
  for (std::uint64_t& place : values) {
    place = value;
    value *= kRadix;
  }
  return values;
}();

// Never 0, as every name has a first character, and never kRemoved, as it
// is below 53^11.
std::uint64_t Packed(const DosNameFields& name) {
  std::uint64_t packed = 0;
  for (std::size_t field = 0; field < kNameFields; ++field) {
    packed += name.chars[field] * kPlaceValues[field];
  }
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

void DirectoryNames::Clear() {
  slots_.clear();
  match_inodes_.clear();
  used_ = 0;
  live_ = 0;
}

std::size_t DirectoryNames::CapacityFor(std::size_t names) {
  // Seven eighths full at most, so that 100000 names fit in 2^17 slots.
  // Linear probing pays for it: near that load a lookup walks 8 to 50
  // slots on average, though adjacent ones.
  return std::bit_ceil(std::max<std::size_t>(names * 8 / 7 + 1, 16));
}

void DirectoryNames::Reserve(std::size_t names) {
  if (CapacityFor(names) > slots_.size()) Rebuild(CapacityFor(names));
}

std::size_t DirectoryNames::Home(std::uint64_t packed) const {
  // Fibonacci hashing: the top bits of the product with 2^64 divided by the
  // golden ratio depend on every digit of the number, so names that differ
  // in one character land apart.
  const auto bits = static_cast<unsigned>(std::countr_zero(slots_.size()));
  return static_cast<std::size_t>((packed * 0x9E3779B97F4A7C15u) >> (64 - bits));
}

void DirectoryNames::ReserveOneMore() {
  if ((used_ + 1) * 8 <= slots_.size() * 7) return;
  if (slots_.empty()) return Rebuild(CapacityFor(1));
  // A forgotten name keeps its slot used until the table is rebuilt
  // without it: at the same capacity where forgotten names fill most of
  // the used slots, at twice it where names do.
  Rebuild(live_ * 2 < used_ ? slots_.size() : slots_.size() * 2);
}

std::size_t DirectoryNames::FreeSlotFor(std::uint64_t packed) const {
  std::size_t slot = Home(packed);
  while (slots_[slot].packed != 0) slot = Next(slot);
  return slot;
}

void DirectoryNames::Put(std::size_t slot, const Slot& name) {
  slots_[slot] = name;
  ++used_;
  ++live_;
}

void DirectoryNames::Rebuild(std::size_t capacity) {
  const std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(capacity));
  used_ = 0;
  live_ = 0;
  for (const Slot& name : old) {
    if (name.packed == 0 || name.packed == kRemoved) continue;
    Put(FreeSlotFor(name.packed), name);
  }
}

void DirectoryNames::Note(const DosNameFields& name, std::uint32_t match) {
  ReserveOneMore();
  const std::uint64_t packed = Packed(name);
  Put(FreeSlotFor(packed), {packed, match, name.lower});
}

void DirectoryNames::AddMatch(const DosNameFields& name, std::uint64_t inode) {
  match_inodes_.push_back(inode);
  Note(name, static_cast<std::uint32_t>(match_inodes_.size()));
}

std::optional<Text<12>> DirectoryNames::AddUnlessTaken(const DosNameFields& name) {
  ReserveOneMore();
  const std::uint64_t packed = Packed(name);
  std::optional<Text<12>> first;
  std::size_t slot = Home(packed);
  for (; slots_[slot].packed != 0; slot = Next(slot)) {
    if (slots_[slot].packed != packed) continue;
    const Text<12> taken_by = NameFromFields(Unpacked(packed, slots_[slot].lower));
    if (!first || taken_by.view() < first->view()) first = taken_by;
  }
  if (!first) Put(slot, {packed, 0, name.lower});
  return first;
}

std::optional<std::size_t> DirectoryNames::SlotOf(const DosNameFields& name) const {
  if (slots_.empty()) return std::nullopt;
  const std::uint64_t packed = Packed(name);
  for (std::size_t slot = Home(packed); slots_[slot].packed != 0; slot = Next(slot)) {
    if (slots_[slot].packed == packed && slots_[slot].lower == name.lower) return slot;
  }
  return std::nullopt;
}

void DirectoryNames::Remove(const DosNameFields& name) {
  if (const std::optional<std::size_t> slot = SlotOf(name)) {
    slots_[*slot] = {kRemoved, 0, 0};
    --live_;
  }
}

std::optional<std::uint64_t> DirectoryNames::MatchInode(const DosNameFields& name) const {
  const std::optional<std::size_t> slot = SlotOf(name);
  if (!slot || slots_[*slot].match == 0) return std::nullopt;
  return match_inodes_[slots_[*slot].match - 1];
}

}  // namespace tarvine
