// SPDX-License-Identifier: MIT
#include "command/directory_refusals.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace tarvine {
namespace {

// By the effective ids, as the kernel judges a rename.
bool UserCannotWriteOrSearch() {
  return faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) != 0 && errno == EACCES;
}

// An immutable or append-only directory refuses every rename in it.
bool IsLocked() {
  struct statx status {};
  constexpr std::uint64_t kLocked = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND;
  return statx(AT_FDCWD, ".", 0, STATX_BASIC_STATS, &status) == 0 &&
         (status.stx_attributes_mask & status.stx_attributes & kLocked) != 0;
}

// Where renames claim new names first, no name can be claimed once no
// inode is left.
bool HasNoInodeLeft() {
  struct statvfs space {};
  return statvfs(".", &space) == 0 && space.f_files != 0 && space.f_favail == 0;
}

}  // namespace

std::vector<SystemError> DirectoryWideErrors(const std::vector<RenameRecord>& renames) {
  const auto refused_with = [&renames](SystemError error) {
    return std::any_of(renames.begin(), renames.end(), [error](const RenameRecord& record) {
      return record.refusal == Refusal::kSystem && record.error == error;
    });
  };
  std::vector<SystemError> errors = {{EROFS}};
  if (refused_with({EACCES}) && UserCannotWriteOrSearch()) errors.push_back({EACCES});
  if (refused_with({EPERM}) && IsLocked()) errors.push_back({EPERM});
  if (refused_with({ENOSPC}) && HasNoInodeLeft()) errors.push_back({ENOSPC});
  return errors;
}

}  // namespace tarvine
