// SPDX-License-Identifier: MIT
#include "command/directory_refusals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tarvine {

std::vector<int> DirectoryWideErrors() {
  std::vector<int> errors = {EROFS};
  // By the effective ids, as the kernel judges a rename.
  if (faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) != 0 && errno == EACCES) {
    errors.push_back(EACCES);
  }
  // An immutable or append-only directory refuses every rename in it.
  struct statx status {};
  constexpr std::uint64_t kLocked = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
  if (statx(AT_FDCWD, ".", 0, STATX_BASIC_STATS, &status) == 0 &&
      (status.stx_attributes_mask & status.stx_attributes & kLocked) != 0) {
    errors.push_back(EPERM);
  }
  // Where renames claim new names first, no name can be claimed once no
  // inode is left.
  struct statvfs space {};
  if (statvfs(".", &space) == 0 && space.f_files != 0 && space.f_favail == 0) {
    errors.push_back(ENOSPC);
  }
  return errors;
}

}  // namespace tarvine
