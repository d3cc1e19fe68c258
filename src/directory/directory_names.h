// SPDX-License-Identifier: MIT
// The names of a directory as DOS compares them, ignoring case: which entry
// holds a name. On Linux two entries can differ only in case, so several
// entries can hold one name, and renaming one of them leaves it taken.
//
// A directory may hold a hundred thousand names, so each costs eight bytes
// and no allocation of its own: its eleven fields, each a number below 53
// whatever the case of its letter, are packed into one number below
// 53^11 < 2^64, kept in an open-addressing table. The case of its letters,
// needed only to name the entry that holds a name, takes two bytes more a
// name once any name has a lower-case letter; until then every name is in
// upper case, as DOS writes names.
//
// Names are only listed as they are added, and indexed at the first lookup
// or once the list reaches the table's first capacity: a run that stops
// before its first rename, as one with too many matches does, never builds
// the table.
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
  // Makes room for `names` names or slots left behind by removed ones, so
  // that the index does not grow until it holds more: while the names are
  // only listed, before the first lookup builds the table.
  void Reserve(std::size_t names);
  // Notes an entry's name.
  void Add(const DosNameFields& name) {
    // A list longer than the table's first capacity would take more memory
    // than the table.
    if (packed_.empty() && listed_.size() < list_length_) return listed_.push_back(name);
    AddToTable(name);
  }
  // Forgets the entry named exactly `name`, if there is one.
  void Remove(const DosNameFields& name);
  // The entry whose name equals `name` ignoring case, the first in byte
  // order of those that do, so the answer does not hang on the order in
  // which they were added; or where the name is free, nothing, and the name
  // is noted. A rename's check of its new name and the noting of it are one
  // walk of the table.
  std::optional<Text<12>> AddUnlessTaken(const DosNameFields& name);

 private:
  static std::size_t CapacityFor(std::size_t names);
  void AddToTable(const DosNameFields& name);
  void IndexListedNames();
  void Insert(const DosNameFields& name);
  void Put(std::size_t slot, std::uint64_t packed, std::uint16_t lower);
  std::size_t Home(std::uint64_t packed) const;
  std::uint16_t LowerAt(std::size_t slot) const;
  void Grow();
  void GrowTo(std::size_t capacity);

  static constexpr std::size_t kFirstCapacity = 1024;
  static constexpr std::size_t kFirstListLength = kFirstCapacity * 7 / 8;

  std::vector<std::uint64_t> packed_;  // 0 for a free slot
  std::vector<std::uint16_t> lower_;   // which characters are lower-case, once any is
  std::size_t used_ = 0;               // slots that hold a name or once did
  std::vector<DosNameFields> listed_;  // added before the table was built
  std::size_t list_length_ = kFirstListLength;      // names listed at most before the table is built
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_DIRECTORY_NAMES_H_
