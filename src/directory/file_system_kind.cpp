// SPDX-License-Identifier: MIT
#include "directory/file_system_kind.h"

#include <linux/magic.h>

namespace tarvine {
namespace {

// The kernel's, as <linux/magic.h> of older kernels lacks it.
constexpr long kExfatMagic = 0x2011BAB0;

}  // namespace

FileSystemKind KindOf(const struct statfs& file_system) {
  switch (file_system.f_type) {
    case EXT4_SUPER_MAGIC:  // and ext2 and ext3
    case TMPFS_MAGIC:
    case XFS_SUPER_MAGIC:
      return FileSystemKind::kInodesInEntries;
    case MSDOS_SUPER_MAGIC:
    case kExfatMagic:
      return FileSystemKind::kFat;
    case FUSE_SUPER_MAGIC:
      return FileSystemKind::kFuse;
    case OVERLAYFS_SUPER_MAGIC:
      return FileSystemKind::kOverlay;
    default:
      return FileSystemKind::kOther;
  }
}

}  // namespace tarvine
