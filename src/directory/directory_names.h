// SPDX-License-Identifier: MIT
// The names of a directory as DOS compares them, ignoring case, and the
// inode each match of a search had as it was read. On Linux two entries can
// differ only in case, so several entries can have one name, and renaming
// one of them leaves it taken.
//
// A directory may hold a hundred thousand names, so none has an allocation
// of its own: its eleven fields, each a number below 53 whatever the case of
// its letter, are packed into one number below 53^11 < 2^64, the key of an
// open-addressing table with linear probing. The case of its letters sits
// beside it, which makes the entry's exact name.
#ifndef TARVINE_DIRECTORY_DIRECTORY_NAMES_H_
#define TARVINE_DIRECTORY_DIRECTORY_NAMES_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "base/text.h"
#include "directory/dos_names.h"

namespace tarvine {

class DirectoryNames {
 public:
  void Clear();
  // Gives the table the capacity for `names` names, so that it does not
  // grow until it holds more.
  void Reserve(std::size_t names);
  // Notes an entry as it is read.
  void Add(const DosNameFields& name) { Note(name, 0); }
  // Notes an entry that matches the search, and the inode it had.
  void AddMatch(const DosNameFields& name, std::uint64_t inode);
  // Forgets the entry named exactly `name`, if there is one.
  void Remove(const DosNameFields& name);
  // The entry whose name equals `name` ignoring case, the first in byte
  // order of those that do, so the answer does not hang on the order in
  // which they were added; or where the name is free, nothing, and the name
  // is noted, with no inode. A rename's check of its new name and the
  // noting of it are one walk of the table.
  std::optional<Text<12>> AddUnlessTaken(const DosNameFields& name);
  // The inode the match named exactly `name` had as it was read; nothing
  // for a name that was no match, or one a rename has made.
  std::optional<std::uint64_t> MatchInode(const DosNameFields& name) const;

 private:
  struct Slot {
    std::uint64_t packed = 0;  // 0 for a free slot, kRemoved for a forgotten name
    std::uint32_t match = 0;   // 1 + its place in match_inodes_; 0 for no match
    std::uint16_t lower = 0;   // which characters are lower-case
  };

  void Note(const DosNameFields& name, std::uint32_t match);
  static std::size_t CapacityFor(std::size_t names);
  std::size_t Home(std::uint64_t packed) const;
  std::size_t Next(std::size_t slot) const { return (slot + 1) & (slots_.size() - 1); }
  void ReserveOneMore();
  // The first free slot from the home of `packed`.
  std::size_t FreeSlotFor(std::uint64_t packed) const;
  void Put(std::size_t slot, const Slot& name);
  // The slot of the entry named exactly `name`.
  std::optional<std::size_t> SlotOf(const DosNameFields& name) const;
  void Rebuild(std::size_t capacity);

  std::vector<Slot> slots_;
  std::vector<std::uint64_t> match_inodes_;  // in the order the matches were read
  std::size_t used_ = 0;                     // slots that hold a name or once did
  std::size_t live_ = 0;                     // slots that hold a name
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_DIRECTORY_NAMES_H_
