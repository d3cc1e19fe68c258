// SPDX-License-Identifier: MIT
// Which file a name holds, as far as the file system keeps it from one
// mount to the next: on most file systems its device and inode (a link is
// itself, and a file edited in place stays the same file); on those that
// make inode numbers up at each mount, what they keep of the file itself.
// Where the file system reports birth times, a file is a run's only with
// the birth the record holds for it. A directory is told by the same rules,
// and by its file system's own identity too: device and inode numbers repeat
// from one file system to the next (two disk images, one after the other on
// the same loop device), and every file a record names is in its directory.
#ifndef TARVINE_UNDO_FILE_IDENTITY_H_
#define TARVINE_UNDO_FILE_IDENTITY_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "directory/system_error.h"

namespace tarvine {

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::uint64_t modified = 0;  // nanoseconds since 1970; 0 for earlier
  std::uint64_t born = 0;      // likewise; 0 where the file system does not say
  // The file system's own identity (statfs's f_fsid, which ext4, xfs and
  // btrfs derive from their UUID; on Windows the volume's serial), for a
  // directory; 0 where it has none of its own, and for the files, which are
  // on their directory's. On Windows `device` is the volume's serial too,
  // `inode` the file index and `born` the creation time.
  std::uint64_t file_system = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// How the files of a directory are told apart.
enum class IdentityRule : std::uint8_t {
  // Device and inode, and the file system's identity where it has one:
  // ext4, xfs, btrfs, tmpfs and the other file systems that keep their
  // inode numbers.
  kInode,
  // Size and times, and the directory by its path: FAT and exFAT, whose
  // inode numbers and device are made up at each mount, and every FUSE file
  // system, whose daemon may make them up as it likes.
  kKeptFacts,
};

// What the current directory's file system lets its files be told by.
struct FileSystemFacts {
  IdentityRule rule = IdentityRule::kKeptFacts;
  // Whether a file keeps its birth time: an overlay gives a file of its
  // lower layer a new one when a rename copies it up.
  bool births_kept = true;
  // On Linux its f_fsid; 0 where it reports none, and under kKeptFacts:
  // FUSE reports none, and the kernel's FAT and exFAT make theirs of the
  // device number. (A tmpfs makes a new one at each mount, but keeps no
  // file from the mount before.) On Windows the volume's serial, which
  // tells two cards at one drive letter apart under either rule.
  std::uint64_t identity = 0;
  SystemError error{};  // of asking them: the facts are then those of kKeptFacts
};

// The facts of the current directory's file system: from one statfs(2) on
// Linux, from GetVolumeInformationByHandleW's file system name and serial on
// Windows, where FAT, exFAT and ReFS are kKeptFacts.
FileSystemFacts FileSystemHere();

// Whether `now`, what a name holds now, is the file recorded as `then` by a
// run whose record was written at `written` (nanoseconds since 1970; 0 where
// births tell nothing of the run). Under kInode a birth the record holds
// must be the file's, where one is reported now; only an entry of a record
// of an older version, which holds none, is told by the clock: a file born
// after the record is not the run's. What is kept of a file comes from the
// clock that made it.
bool IsSameFile(const FileIdentity& now, const FileIdentity& then, IdentityRule rule,
                std::uint64_t written);

// Whether the current directory, `now`, is the one recorded as `then`, its
// files told by `rule`: on the file system the record names, where it names
// one, and under kInode the same inode with the birth the record holds. A
// directory told by what is kept is told by its path as well, which is the
// caller's to compare.
bool IsSameDirectory(const FileIdentity& now, const FileIdentity& then, IdentityRule rule);

// The same, for the file a rename has just moved: some file systems stamp
// a file with the time as they rename it (fusefat), so under kKeptFacts its
// size and birth time alone tell.
bool StillTheFileRenamed(const FileIdentity& now, const FileIdentity& then, IdentityRule rule,
                         std::uint64_t written);

// What a name of the current directory holds: its file, or the error of
// looking it up (gone where no entry has the name).
struct Lookup {
  std::optional<FileIdentity> file;
  SystemError error{};
  // Something is mounted on the name, which then shows the root of what is
  // mounted, not the entry; no rename ever moves the entry.
  bool mount_point = false;
  // A regular file of no bytes: where names are claimed, perhaps the claim
  // of a run stopped between it and its rename.
  bool empty_file = false;
};

// What `path`, relative to the current directory, holds as the file system
// has it now, a link being itself: statx(2) on Linux, on Windows
// GetFileInformationByHandle of the name opened for its attributes alone.
Lookup LookUp(std::string_view path);

// The current directory as `file_system` lets it be told: its device and
// inode, its birth where births are kept, and the file system's identity;
// or the error of looking it up. (Windows leaves its creation time out.)
Lookup CurrentDirectory(const FileSystemFacts& file_system);

// The current directory as a run's record tells it, and an undo finds its
// records by: the facts of its file system (with the error of asking them,
// the caller's to judge), its identity and its path; or the error of
// looking it up or of asking its path, where either fails.
struct DirectoryHere {
  FileSystemFacts file_system;
  FileIdentity identity;
  std::string path;
  SystemError error{};
};

DirectoryHere LookAtTheDirectoryHere();

// The file a name of the current directory holds, or nothing when no entry
// has that name (or it cannot be looked at).
using IdentityFn = std::function<std::optional<FileIdentity>(std::string_view name)>;

}  // namespace tarvine

#endif  // TARVINE_UNDO_FILE_IDENTITY_H_
