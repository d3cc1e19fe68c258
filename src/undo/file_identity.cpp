// SPDX-License-Identifier: MIT
#include "undo/file_identity.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <string>

namespace tarvine {
namespace {

// The kernel's, as <linux/magic.h> of older kernels lacks it.
constexpr long kExfatMagic = 0x2011BAB0;

std::uint64_t Nanoseconds(const struct statx_timestamp& time) {
  if (time.tv_sec < 0) return 0;
  return static_cast<std::uint64_t>(time.tv_sec) * 1000000000u + time.tv_nsec;
}

}  // namespace

IdentityRule IdentityRuleHere() {
  struct statfs file_system {};
  if (statfs(".", &file_system) != 0) return IdentityRule::kKeptFacts;
  switch (file_system.f_type) {
    case MSDOS_SUPER_MAGIC:
    case kExfatMagic:
    case FUSE_SUPER_MAGIC:
      return IdentityRule::kKeptFacts;
    default:
      return IdentityRule::kInode;
  }
}

bool IsSameFile(const FileIdentity& now, const FileIdentity& then, IdentityRule rule,
                std::uint64_t written) {
  if (rule == IdentityRule::kKeptFacts) {
    return now.size == then.size && now.modified == then.modified && now.born == then.born;
  }
  // A file system's clock and the record's agree only on the inode's own:
  // a camera's clock ahead of it stamps what is kept of a picture.
  if (now.born != 0 && written != 0 && now.born > written) return false;
  return now.device == then.device && now.inode == then.inode;
}

bool StillTheFileRenamed(const FileIdentity& now, const FileIdentity& then, IdentityRule rule,
                         std::uint64_t written) {
  if (rule == IdentityRule::kKeptFacts) return now.size == then.size && now.born == then.born;
  return IsSameFile(now, then, rule, written);
}

Lookup LookUp(std::string_view path) {
  struct statx status {};
  constexpr unsigned kFields = STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;
  // Past the kernel's cache: a FUSE file system may change what it keeps of
  // a file as it renames it, where the cache still has the old.
  if (statx(AT_FDCWD, std::string(path).c_str(),
            AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_FORCE_SYNC, kFields, &status) != 0) {
    return {std::nullopt, errno};
  }
  FileIdentity file{.device = makedev(status.stx_dev_major, status.stx_dev_minor),
                    .inode = status.stx_ino,
                    .size = status.stx_size,
                    .modified = Nanoseconds(status.stx_mtime)};
  if ((status.stx_mask & STATX_BTIME) != 0) file.born = Nanoseconds(status.stx_btime);
  const bool mount_point = (status.stx_attributes_mask & status.stx_attributes &
                            STATX_ATTR_MOUNT_ROOT) != 0;
  return {file, 0, mount_point};
}

Lookup CurrentDirectory() {
  struct stat status {};
  if (stat(".", &status) != 0) return {std::nullopt, errno};
  return {FileIdentity{.device = status.st_dev, .inode = status.st_ino}, 0};
}

}  // namespace tarvine
