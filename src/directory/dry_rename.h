// SPDX-License-Identifier: MIT
// A dry run's rename: the kernel's rules for renaming an entry of the
// current directory to a free name beside it, as far as they can be known
// without writing, and what only trying can tell. The facts are read by
// calls that write nothing (faccessat, statx, statfs, capget), the only
// calls a dry run's renames are given; the rules are pure functions of
// them, taken in the order the kernel applies them, so that the first one
// that refuses gives the errno the rename itself would fail with. A fact
// that cannot be read refuses the rename where its errno means a refusal,
// and otherwise leaves the dry run unable to tell.
#ifndef TARVINE_DIRECTORY_DRY_RENAME_H_
#define TARVINE_DIRECTORY_DRY_RENAME_H_

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/types.h>

#include <cstdint>

#include "directory/file_system_kind.h"
#include "directory/rename_maker.h"
#include "directory/rename_record.h"

namespace tarvine {

// What a rename in the directory hinges on.
struct DirectoryFacts {
  int lookup_error = 0;    // of looking up a name in it: EACCES without search permission
  int unread_error = 0;    // of a fact that could not be read, which refuses nothing
  bool read_only = false;  // its mount or its file system
  bool immutable = false;
  int write_error = 0;  // of changing it as the user: EACCES without write permission
  bool append_only = false;
  bool sticky = false;
  uid_t owner = 0;
  std::uint32_t device_major = 0;
  std::uint32_t device_minor = 0;
  FileSystemKind kind = FileSystemKind::kOther;
  bool full = false;  // (nearly) no space left for the user
};

// What a rename hinges on of the entry itself.
struct EntryFacts {
  int lookup_error = 0;  // ENOENT once it is gone
  int unread_error = 0;  // of a fact that could not be read, which refuses nothing
  uid_t owner = 0;
  bool directory = false;
  bool immutable = false;
  bool append_only = false;
  bool mount_point = false;  // something is mounted on it
};

// Who renames, as the file system sees it.
struct Credentials {
  uid_t fsuid = 0;
  bool fowner = false;     // CAP_FOWNER in effect
  int unread_error = 0;    // of reading the capabilities, which leaves `fowner` unknown
};

// Whether the directory's sticky bit applies to `user` renaming an entry of
// `entry_owner`: only the entry's owner, the directory's, or a holder of
// CAP_FOWNER may.
bool StickyApplies(const DirectoryFacts& directory, uid_t entry_owner, const Credentials& user);

// What a dry run tells of a rename.
struct DryVerdict {
  int refusal = 0;  // the errno the rename would fail with, or 0
  // Where nothing known without trying refuses it, why it may still be
  // refused, and for Caution::kCannotTell the errno of the fact unread.
  Caution caution = Caution::kNone;
  int unread_error = 0;
};

DryVerdict JudgeRename(const DirectoryFacts& directory, const EntryFacts& entry,
                       const Credentials& user);

// The facts statx and statfs give of the directory; the lookup and write
// errors are the caller's.
DirectoryFacts DirectoryFromStatus(const struct statx& directory, const struct statfs& file_system);

// The facts statx gives of an entry of `directory`, an attribute counting
// only where the file system reports it.
EntryFacts EntryFromStatus(const struct statx& entry, const DirectoryFacts& directory);

// capget(2), which the C library declares nowhere.
int CapGet(cap_user_header_t header, cap_user_data_t data);

// The calls the facts are read with, each failing as the system call does.
// There is none that writes. Tests replace them to fail as a kernel, a
// seccomp filter or a FUSE daemon may.
struct FactCalls {
  int (*faccessat)(int directory, const char* name, int mode, int flags) = ::faccessat;
  int (*statx)(int directory, const char* name, int flags, unsigned mask,
               struct statx* status) = ::statx;
  int (*statfs)(const char* name, struct statfs* file_system) = ::statfs;
  int (*capget)(cap_user_header_t header, cap_user_data_t data) = CapGet;
};

// Renames nothing: refuses each rename as the system would for every reason
// known without trying, and lets the rest through, marked where only trying
// can tell. The directory's own rules decide the rest, so a dry run refuses
// what a real one would.
class DryRenames : public RenameMaker {
 public:
  explicit DryRenames(FactCalls calls = {}) : calls_(calls) {}

  void Make(RenameRecord& record) override;

 private:
  DirectoryFacts ReadDirectoryFacts() const;
  EntryFacts ReadEntryFacts(const char* name, const DirectoryFacts& directory) const;
  Credentials ReadCredentials() const;

  FactCalls calls_;
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_DRY_RENAME_H_
