// SPDX-License-Identifier: MIT
#include "directory/match_inodes.h"

#include <bit>
#include <cstring>

namespace tarvine {

void MatchInodes::Clear() {
  matches_.clear();
  slots_.clear();
}

std::size_t MatchInodes::Home(const Text<12>& name) const {
  // The name's twelve bytes, zeros past its end, in two words, mixed.
  std::uint64_t first = 0;
  std::uint32_t rest = 0;
  std::memcpy(&first, name.view().data(), sizeof first);
  std::memcpy(&rest, name.view().data() + sizeof first, sizeof rest);
  const std::uint64_t hash = first ^ (rest * 0xFF51AFD7ED558CCDu);
  // Fibonacci hashing spreads the hashes of similar names apart.
  const auto bits = static_cast<unsigned>(std::countr_zero(slots_.size()));
  return static_cast<std::size_t>((hash * 0x9E3779B97F4A7C15u) >> (64 - bits));
}

void MatchInodes::Index() {
  // At most half full, so that a lookup rarely walks past a slot or two.
  slots_.assign(std::bit_ceil(matches_.size() * 2 + 2), 0);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = 0; i < matches_.size(); ++i) {
    std::size_t slot = Home(matches_[i].first);
    while (slots_[slot] != 0) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(i + 1);
  }
}

std::optional<std::uint64_t> MatchInodes::Find(std::string_view name) const {
  // A longer name was never added whole.
  if (slots_.empty() || name.size() > Text<12>::capacity()) return std::nullopt;
  const Text<12> key = name;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = Home(key); slots_[slot] != 0; slot = (slot + 1) & mask) {
    const auto& [match, inode] = matches_[slots_[slot] - 1];
    if (match == key) return inode;
  }
  return std::nullopt;
}

}  // namespace tarvine
