// SPDX-License-Identifier: MIT
// The inode each match of a search held, by its exact name. A run keeps
// thousands of matches and looks each up once, so the matches stay in one
// array in the order they were read, and an open-addressing table of their
// positions finds them: no node and no allocation of its own for any.
#ifndef TARVINE_DIRECTORY_MATCH_INODES_H_
#define TARVINE_DIRECTORY_MATCH_INODES_H_

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.h"

namespace tarvine {

class MatchInodes {
 public:
  void Clear();
  // Makes room for `matches` matches, so that the table is not moved as it
  // is filled; room not filled costs no memory that is touched.
  void Reserve(std::size_t matches) { matches_.reserve(matches); }
  // Notes a match as it is read; an 8.3 name, which has at most 12 bytes.
  void Add(std::string_view name, std::uint64_t inode) { matches_.emplace_back(name, inode); }
  // Makes the matches added so far findable.
  void Index();
  // The inode of the match `name` as of the last Index; of the first added
  // where a name was added twice; nothing for a name that was no match.
  std::optional<std::uint64_t> Find(std::string_view name) const;

 private:
  std::size_t Home(const Text<12>& name) const;

  std::vector<std::pair<Text<12>, std::uint64_t>> matches_;
  std::vector<std::uint32_t> slots_;  // 1 + a position in matches_; 0 for a free slot
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_MATCH_INODES_H_
