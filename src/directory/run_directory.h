// SPDX-License-Identifier: MIT
// The current directory as a run of the command sees it, on whichever
// system it runs: the DOS file services the program's routines call, and
// what the command and the undo record ask of the directory around them.
#ifndef TARVINE_DIRECTORY_RUN_DIRECTORY_H_
#define TARVINE_DIRECTORY_RUN_DIRECTORY_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directory/dos_files.h"
#include "directory/rename_record.h"
#include "directory/system_error.h"

namespace tarvine {

class RunDirectory : public DosFiles {
 public:
  // Lists no entry named exactly `name`, though its name stays taken.
  virtual void PassOver(std::string name) = 0;
  // Reads what `renames` must be checked against before the first of them
  // is made. The DOS code of a read that failed, after which every rename
  // is refused.
  [[nodiscard]] virtual DosError PrepareRenames(const std::vector<AcceptedRename>& renames) = 0;
  // Every rename asked for, in order.
  virtual const std::vector<RenameRecord>& renames() const = 0;
  // The error of the first read of the directory that failed, or none. It
  // stays for the run: a rename is refused once a read has failed, as the
  // names could not all be checked.
  virtual SystemError read_error() const = 0;
  // How many entries the last read of the directory passed over because
  // their names are no 8.3 names, dotfiles aside: a mask that matches
  // nothing may have missed them.
  virtual int unlisted_names() const = 0;
  // Whether any entry, 8.3 name or not, has `name`, by the system's own
  // rule of names.
  virtual bool HasEntry(std::string_view name) const = 0;
  // Whether the search, read to its end, took with each match the number
  // its file system knows the file by, without looking each name up.
  virtual bool knows_match_inodes() const = 0;
  // That number for the match `name` as it was read; nothing for a name
  // that was no match, or one a rename has made since. Only where
  // knows_match_inodes().
  virtual std::optional<std::uint64_t> InodeWhenRead(std::string_view name) const = 0;
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_RUN_DIRECTORY_H_
