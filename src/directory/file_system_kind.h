// SPDX-License-Identifier: MIT
// What kind of file system holds a directory, as statfs(2) tells it: the
// one place that knows the kinds, for all that follows from them (whether
// the entries a search reads carry their inodes, how an undo tells files
// apart, what a dry run cannot foresee).
#ifndef TARVINE_DIRECTORY_FILE_SYSTEM_KIND_H_
#define TARVINE_DIRECTORY_FILE_SYSTEM_KIND_H_

#include <sys/statfs.h>

#include <cstdint>

namespace tarvine {

enum class FileSystemKind : std::uint8_t {
  kOther,
  // ext2, ext3, ext4, tmpfs and xfs, each entry of which a search reads
  // carries the inode lstat(2) gives for its name (but a mount point).
  kInodesInEntries,
  // The kernel's FAT and exFAT, which make inode numbers up at each mount.
  kFat,
  // Any FUSE file system, whose daemon may make them up as it likes, and
  // whose support of renames is its own.
  kFuse,
  // An overlay, whose rename may copy a file up from its lower layer.
  kOverlay,
};

FileSystemKind KindOf(const struct statfs& file_system);

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_FILE_SYSTEM_KIND_H_
