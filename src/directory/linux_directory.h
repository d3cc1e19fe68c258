// SPDX-License-Identifier: MIT
// The DOS file services on the current Linux directory: its entries as
// readdir(3) lists them, in the kernel's order, each with its inode; the
// rules are the listed directory's.
#ifndef TARVINE_DIRECTORY_LINUX_DIRECTORY_H_
#define TARVINE_DIRECTORY_LINUX_DIRECTORY_H_

#include <dirent.h>

#include <cstddef>
#include <memory>
#include <string_view>

#include "directory/directory_stream.h"
#include "directory/listed_directory.h"
#include "directory/rename_maker.h"

namespace tarvine {

// The calls that read the directory, each failing as the system call does
// (a null pointer, with errno). Tests replace them to fail as a file system
// would.
struct DirectoryReadCalls {
  DIR* (*opendir)(const char* name) = ::opendir;
  dirent* (*readdir)(DIR* directory) = ::readdir;
};

class LinuxDirectory : public ListedDirectory {
 public:
  explicit LinuxDirectory(std::unique_ptr<RenameMaker> maker = RealRenameMaker(),
                          DirectoryReadCalls reads = {})
      : ListedDirectory(std::move(maker)), reads_(reads) {}

  // As lstat(2) finds it.
  bool HasEntry(std::string_view name) const override;

 protected:
  int OpenListing() override;
  bool NextEntry(ListedEntry& entry, int& error) override;
  void CloseListing() override { directory_.reset(); }
  // As the directory's size tells.
  std::size_t EntriesAtMost() const override;
  // The inode lstat(2) would give, where the file system is known to keep it
  // in the entry (ext2 to ext4, tmpfs, xfs).
  bool EntriesCarryTheirIds() const override;
  // Errnos.
  int NoSuchEntry() const override;
  // Any valid 8.3 name.
  bool AllowsName(std::string_view) const override { return true; }

 private:
  DirectoryReadCalls reads_;
  DirectoryStream directory_;  // while a read is under way
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_LINUX_DIRECTORY_H_
