// SPDX-License-Identifier: MIT
// A dry run's rename: the kernel's rules for renaming an entry of the
// current directory to a free name beside it, as far as they can be known
// without writing, and what only trying can tell. The facts are read by
// calls that write nothing (faccessat, statx, statfs, capget); the rules
// are pure functions of them, taken in the order the kernel applies them,
// so that the first one that refuses gives the errno the rename itself
// would fail with.
#ifndef TARVINE_PLATFORM_DRY_RENAME_H_
#define TARVINE_PLATFORM_DRY_RENAME_H_

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstdint>

#include "platform/rename_record.h"

namespace tarvine {

enum class FileSystemKind : std::uint8_t { kOther, kOverlay, kFuse };

// What a rename in the directory hinges on.
struct DirectoryFacts {
  int lookup_error = 0;    // of looking up a name in it: EACCES without search permission
  bool read_only = false;  // its mount or its file system
  bool immutable = false;
  int write_error = 0;  // of changing it as the user: EACCES without write permission
  bool append_only = false;
  bool sticky = false;
  uid_t owner = 0;
  std::uint32_t device_major = 0;
  std::uint32_t device_minor = 0;
  FileSystemKind kind = FileSystemKind::kOther;
  bool full = false;  // (nearly) no room left for the user
};

// What a rename hinges on of the entry itself.
struct EntryFacts {
  int lookup_error = 0;  // ENOENT once it is gone
  uid_t owner = 0;
  bool directory = false;
  bool immutable = false;
  bool append_only = false;
  bool mount_point = false;  // something is mounted on it
};

// Who renames, as the file system sees it.
struct Credentials {
  uid_t fsuid = 0;
  bool fowner = false;  // CAP_FOWNER in effect
};

// Whether the directory's sticky bit keeps `user` from renaming an entry of
// `entry_owner`: only the entry's owner, the directory's, or a holder of
// CAP_FOWNER may.
bool StickyForbids(const DirectoryFacts& directory, uid_t entry_owner, const Credentials& user);

// The errno the rename would fail with, or 0 where nothing known without
// trying refuses it.
int DryRefusal(const DirectoryFacts& directory, const EntryFacts& entry, const Credentials& user);

// Why a rename that DryRefusal lets through may still be refused.
Caution DryCaution(const DirectoryFacts& directory, const EntryFacts& entry);

// The facts statx and statfs give of the directory; the lookup and write
// errors are the caller's.
DirectoryFacts DirectoryFromStatus(const struct statx& directory, const struct statfs& file_system);

// The facts statx gives of an entry of `directory`, an attribute counting
// only where the file system reports it.
EntryFacts EntryFromStatus(const struct statx& entry, const DirectoryFacts& directory);

// Renames nothing. Fails as a rename of `from` to the free name `to` in the
// current directory would for every reason known without trying (-1 with
// errno, as the call table's rename_no_replace does), and succeeds
// otherwise: 0, or a Caution above 0 where only trying can tell. The
// directory's own rules decide the rest, so a dry run refuses what a real
// one would.
int DryRename(const char* from, const char* to);

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_DRY_RENAME_H_
