// SPDX-License-Identifier: MIT
// Which file a name holds, as far as the file system keeps it from one
// mount to the next: on most file systems its device and inode (a link is
// itself, and a file edited in place stays the same file); on those that
// make inode numbers up at each mount, what they keep of the file itself.
// Where the file system reports birth times, a file born after a run's
// record was written is never that run's.
#ifndef TARVINE_UNDO_FILE_IDENTITY_H_
#define TARVINE_UNDO_FILE_IDENTITY_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tarvine {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::uint64_t modified = 0;  // nanoseconds since 1970; 0 for earlier
  std::uint64_t born = 0;      // likewise; 0 where the file system does not say

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// How the files of a directory are told apart.
enum class IdentityRule : std::uint8_t {
  // Device and inode: ext4, xfs, btrfs, tmpfs and the other file systems
  // that keep their inode numbers.
  kInode,
  // Size and times, and the directory by its path: FAT and exFAT, whose
  // inode numbers and device are made up at each mount, and every FUSE file
  // system, whose daemon may make them up as it likes.
  kKeptFacts,
};

// The rule the current directory's file system calls for.
IdentityRule IdentityRuleHere();

// Whether `now`, what a name holds now, is the file recorded as `then` by a
// run whose record was written at `written` (nanoseconds since 1970; 0 where
// births tell nothing of the run). Only under kInode does a birth after the
// record count: what is kept of a file comes from the clock that made it.
bool IsSameFile(const FileIdentity& now, const FileIdentity& then, IdentityRule rule,
                std::uint64_t written);

// The same, for the file a rename has just moved: some file systems stamp
// a file with the time as they rename it (fusefat), so under kKeptFacts its
// size and birth time alone tell.
bool StillTheFileRenamed(const FileIdentity& now, const FileIdentity& then, IdentityRule rule,
                         std::uint64_t written);

// What a name of the current directory holds: its file, or the errno of
// looking it up (ENOENT where no entry has the name).
struct Lookup {
  std::optional<FileIdentity> file;
  int error = 0;
  // Something is mounted on the name, which then shows the root of what is
  // mounted, not the entry; no rename ever moves the entry.
  bool mount_point = false;
};

// statx(2) of `path`, relative to the current directory, not following a
// link, as the file system has it now.
Lookup LookUp(std::string_view path);

// The current directory's device and inode, or the errno of stat(2).
Lookup CurrentDirectory();

// The file a name of the current directory holds, or nothing when no entry
// has that name (or it cannot be looked at).
using IdentityFn = std::function<std::optional<FileIdentity>(std::string_view name)>;

}  // namespace tarvine

#endif  // TARVINE_UNDO_FILE_IDENTITY_H_
