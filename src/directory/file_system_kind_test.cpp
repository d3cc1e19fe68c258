// SPDX-License-Identifier: MIT
#include "directory/file_system_kind.h"

#include <gtest/gtest.h>
#include <linux/magic.h>

namespace tarvine {
namespace {

TEST(FileSystemKindTest, TellsEachKindByItsMagicNumber) {
  struct Case {
    const char* name;
    long magic;
    FileSystemKind kind;
  };
  // The exFAT number is written out because the <linux/magic.h> of older kernels lacks it. btrfs
  // stands for a number KindOf has no case for, which must come out as kOther.
  const Case cases[] = {
      {"ext4", EXT4_SUPER_MAGIC, FileSystemKind::kInodesInEntries},
      {"tmpfs", TMPFS_MAGIC, FileSystemKind::kInodesInEntries},
      {"xfs", XFS_SUPER_MAGIC, FileSystemKind::kInodesInEntries},
      {"FAT", MSDOS_SUPER_MAGIC, FileSystemKind::kFat},
      {"exFAT", 0x2011BAB0, FileSystemKind::kFat},
      {"FUSE", FUSE_SUPER_MAGIC, FileSystemKind::kFuse},
      {"overlay", OVERLAYFS_SUPER_MAGIC, FileSystemKind::kOverlay},
      {"btrfs", BTRFS_SUPER_MAGIC, FileSystemKind::kOther},
  };
  for (const Case& c : cases) {
    // KindOf reads nothing but f_type, so the rest of the structure can stay zero.
    struct statfs file_system {};
    file_system.f_type = c.magic;
    EXPECT_EQ(c.kind, KindOf(file_system)) << "case " << c.name;
  }
}

}  // namespace
}  // namespace tarvine
