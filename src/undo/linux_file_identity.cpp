// SPDX-License-Identifier: MIT
#include "undo/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string>

#include "directory/file_system_kind.h"

namespace tarvine {
namespace {

// A time before 1970 becomes 0. The cast comes before the multiplication, so the product is 64
// bits wide: 2 seconds and 5 nanoseconds give 2000000005.
std::uint64_t Nanoseconds(const struct statx_timestamp& time) {
  if (time.tv_sec < 0) return 0;
  return static_cast<std::uint64_t>(time.tv_sec) * 1000000000u + time.tv_nsec;
}

}  // namespace

FileSystemFacts FileSystemHere() {
  struct statfs file_system {};
  if (statfs(".", &file_system) != 0) return {.error = {errno}};
  const FileSystemKind kind = KindOf(file_system);
  if (kind == FileSystemKind::kFat || kind == FileSystemKind::kFuse) return {};
  // As glibc's statvfs(3) folds it, so that a test's os.statvfs gives it.
  const std::uint64_t identity =
      static_cast<std::uint32_t>(file_system.f_fsid.__val[0]) |
      std::uint64_t{static_cast<std::uint32_t>(file_system.f_fsid.__val[1])} << 32;
  // Overlay keeps the inode rule but not births, so CurrentDirectory leaves the birth out. The
  // unsigned casts keep a negative low word from filling the high half: words 1 and 2 make
  // 0x200000001.
  return {IdentityRule::kInode, kind != FileSystemKind::kOverlay, identity};
}

// A link is looked at itself, not what it points to. On failure there is no file, only the error.
Lookup LookUp(std::string_view path) {
  struct statx status {};
  constexpr unsigned kFields = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_MTIME | STATX_BTIME;
  // Past the kernel's cache: a FUSE file system may change what it keeps of
  // a file as it renames it, where the cache still has the old.
  if (statx(AT_FDCWD, std::string(path).c_str(),
            AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_FORCE_SYNC, kFields, &status) != 0) {
    return {std::nullopt, {errno}};
  }
  FileIdentity file{.device = makedev(status.stx_dev_major, status.stx_dev_minor),
                    .inode = status.stx_ino,
                    .size = status.stx_size,
                    .modified = Nanoseconds(status.stx_mtime)};
  // The mask says whether a birth was reported at all; without it `born` keeps its default.
  if ((status.stx_mask & STATX_BTIME) != 0) file.born = Nanoseconds(status.stx_btime);
  // The attribute bit means something only where the attributes mask says it is supported, so both
  // must be set.
  const bool mount_point = (status.stx_attributes_mask & status.stx_attributes &
                            STATX_ATTR_MOUNT_ROOT) != 0;
  return {file, {}, mount_point, S_ISREG(status.stx_mode) && status.stx_size == 0};
}

Lookup CurrentDirectory(const FileSystemFacts& file_system) {
  struct statx status {};
  if (statx(AT_FDCWD, ".", 0, STATX_INO | STATX_BTIME, &status) != 0) {
    return {std::nullopt, {errno}};
  }
  FileIdentity directory{.device = makedev(status.stx_dev_major, status.stx_dev_minor),
                         .inode = status.stx_ino,
                         .file_system = file_system.identity};
  // A birth statx reports is still left out where the file system's births are not to be relied
  // on.
  if (file_system.births_kept && (status.stx_mask & STATX_BTIME) != 0) {
    directory.born = Nanoseconds(status.stx_btime);
  }
  return {directory, {}};
}

// The file system is asked first, since CurrentDirectory takes its identity and birth rule from
// the answer. On an error, identity and path both stay at their defaults.
DirectoryHere LookAtTheDirectoryHere() {
  DirectoryHere here;
  here.file_system = FileSystemHere();
  const Lookup directory = CurrentDirectory(here.file_system);
  const std::unique_ptr<char, decltype(&std::free)> path(getcwd(nullptr, 0), &std::free);
  if (!directory.file) {
    here.error = directory.error;
  } else if (!path) {
    here.error = {errno};
  } else {
    here.identity = *directory.file;
    here.path = path.get();
  }
  return here;
}

}  // namespace tarvine
