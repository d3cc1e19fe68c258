// SPDX-License-Identifier: MIT
#include "directory/linux_directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "directory/file_system_kind.h"

namespace tarvine {

int LinuxDirectory::OpenListing() {
  DIR* const opened = reads_.opendir(".");
  const int error = errno;  // before the old stream's closedir
  directory_.reset(opened);
  return opened != nullptr ? 0 : error;
}

bool LinuxDirectory::NextEntry(ListedEntry& entry, int& error) {
  // readdir tells its end from an error only by errno.
  errno = 0;
  const dirent* const read = reads_.readdir(directory_.get());
  if (read == nullptr) {
    error = errno;
    return false;
  }
  entry = {.name = read->d_name, .short_name = {}, .id = read->d_ino};
  return true;
}

std::size_t LinuxDirectory::EntriesAtMost() const {
  // A directory grows by 16 bytes or more with each entry on ext4 and
  // tmpfs. Where it grows by less, an index made to that size grows as it
  // is filled.
  constexpr std::size_t kFewestBytesPerEntry = 16;
  struct stat directory {};
  if (fstat(dirfd(directory_.get()), &directory) != 0) return 0;
  return static_cast<std::size_t>(std::max<off_t>(directory.st_size, 0)) / kFewestBytesPerEntry;
}

bool LinuxDirectory::EntriesCarryTheirIds() const {
  // These give in each entry the inode lstat(2) gives for its name, for
  // every entry but a mount point.
  struct statfs file_system {};
  return statfs(".", &file_system) == 0 && KindOf(file_system) == FileSystemKind::kInodesInEntries;
}

int LinuxDirectory::NoSuchEntry() const { return ENOENT; }

bool LinuxDirectory::HasEntry(std::string_view name) const {
  struct stat status {};
  return lstat(std::string(name).c_str(), &status) == 0;
}

}  // namespace tarvine
