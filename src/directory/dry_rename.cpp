// SPDX-License-Identifier: MIT
#include "directory/dry_rename.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace tarvine {
namespace {

constexpr unsigned kFields = STATX_TYPE | STATX_MODE | STATX_UID;

// A rename that needs a new block for the directory's names can need one
// for its index and one for its extent tree as well, and the file system
// keeps blocks of its own below what it reports free: so few left may not
// do.
constexpr fsblkcnt_t kFewBlocks = 8;

// Whether the file system reports `attribute` and the file has it.
bool Has(const struct statx& status, std::uint64_t attribute) {
  return (status.stx_attributes_mask & attribute) != 0 && (status.stx_attributes & attribute) != 0;
}

// Whether a fact that could not be read for `error` tells that the rename
// would be refused for it too: the rename meets the same permissions and
// the same mount, and a name gone is gone for it too.
bool MeansRefusal(int error) {
  return error == EACCES || error == EPERM || error == EROFS || error == ENOENT;
}

}  // namespace

bool StickyApplies(const DirectoryFacts& directory, uid_t entry_owner, const Credentials& user) {
  return directory.sticky && entry_owner != user.fsuid && directory.owner != user.fsuid;
}

DryVerdict JudgeRename(const DirectoryFacts& directory, const EntryFacts& entry,
                       const Credentials& user) {
  const auto refused = [](int error) { return DryVerdict{.refusal = error}; };
  const auto unknown = [](int error) {
    return DryVerdict{.caution = Caution::kCannotTell, .unread_error = error};
  };
  if (directory.lookup_error != 0) return refused(directory.lookup_error);
  if (directory.read_only) return refused(EROFS);
  if (directory.unread_error != 0) return unknown(directory.unread_error);
  if (entry.lookup_error != 0) return refused(entry.lookup_error);
  if (entry.unread_error != 0) return unknown(entry.unread_error);
  if (directory.immutable) return refused(EPERM);
  if (directory.write_error != 0) return refused(directory.write_error);
  if (directory.append_only || entry.append_only || entry.immutable) return refused(EPERM);
  if (StickyApplies(directory, entry.owner, user)) {
    if (user.unread_error != 0) return unknown(user.unread_error);
    if (!user.fowner) return refused(EPERM);
  }
  if (entry.mount_point) return refused(EBUSY);
  if (directory.full) return {.caution = Caution::kFull};
  // Without redirects, an overlay renames only a directory wholly of its
  // upper layer, and nothing the user can see tells which that is.
  if (directory.kind == FileSystemKind::kOverlay && entry.directory) {
    return {.caution = Caution::kOverlayDirectory};
  }
  if (directory.kind == FileSystemKind::kFuse) return {.caution = Caution::kFuse};
  return {};
}

DirectoryFacts DirectoryFromStatus(const struct statx& directory,
                                   const struct statfs& file_system) {
  return {.read_only = (file_system.f_flags & ST_RDONLY) != 0,
          .immutable = Has(directory, STATX_ATTR_IMMUTABLE),
          .append_only = Has(directory, STATX_ATTR_APPEND),
          .sticky = (directory.stx_mode & S_ISVTX) != 0,
          .owner = directory.stx_uid,
          .device_major = directory.stx_dev_major,
          .device_minor = directory.stx_dev_minor,
          .kind = KindOf(file_system),
          // A file system that counts no blocks at all (some FUSE ones)
          // tells nothing of its free space.
          .full = file_system.f_blocks > 0 && file_system.f_bavail < kFewBlocks};
}

EntryFacts EntryFromStatus(const struct statx& entry, const DirectoryFacts& directory) {
  // Only the mount-root attribute tells a bind mount from the same file
  // system; a kernel without it leaves the device to tell the others.
  const bool mount_point = (entry.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0
                               ? (entry.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0
                               : entry.stx_dev_major != directory.device_major ||
                                     entry.stx_dev_minor != directory.device_minor;
  return {.owner = entry.stx_uid,
          .directory = S_ISDIR(entry.stx_mode),
          .immutable = Has(entry, STATX_ATTR_IMMUTABLE),
          .append_only = Has(entry, STATX_ATTR_APPEND),
          .mount_point = mount_point};
}

int CapGet(cap_user_header_t header, cap_user_data_t data) {
  return static_cast<int>(syscall(SYS_capget, header, data));
}

DirectoryFacts DryRenames::ReadDirectoryFacts() const {
  const auto unreadable = [](int error) {
    return MeansRefusal(error) ? DirectoryFacts{.lookup_error = error}
                               : DirectoryFacts{.unread_error = error};
  };
  // Without search permission no name can be looked up in it, by the
  // rename or by statx.
  if (calls_.faccessat(AT_FDCWD, ".", X_OK, AT_EACCESS) != 0) return unreadable(errno);
  struct statx status {};
  if (calls_.statx(AT_FDCWD, ".", AT_NO_AUTOMOUNT, kFields, &status) != 0) {
    return unreadable(errno);
  }
  struct statfs file_system {};
  if (calls_.statfs(".", &file_system) != 0) return unreadable(errno);
  DirectoryFacts facts = DirectoryFromStatus(status, file_system);
  // The kernel's own check, as the rename makes it: the mode, ACLs,
  // capabilities, security modules.
  if (calls_.faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) != 0) {
    const int error = errno;
    (MeansRefusal(error) ? facts.write_error : facts.unread_error) = error;
  }
  return facts;
}

EntryFacts DryRenames::ReadEntryFacts(const char* name, const DirectoryFacts& directory) const {
  // The rename does not follow a link, but it meets what is mounted on the
  // name, as statx does.
  struct statx status {};
  if (calls_.statx(AT_FDCWD, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kFields, &status) != 0) {
    return MeansRefusal(errno) ? EntryFacts{.lookup_error = errno}
                               : EntryFacts{.unread_error = errno};
  }
  return EntryFromStatus(status, directory);
}

Credentials DryRenames::ReadCredentials() const {
  // The file system checks the fsuid, which follows the euid from exec on:
  // the program never sets it apart.
  Credentials user{.fsuid = geteuid()};
  __user_cap_header_struct header{.version = _LINUX_CAPABILITY_VERSION_3, .pid = 0};
  __user_cap_data_struct capabilities[_LINUX_CAPABILITY_U32S_3] = {};
  if (calls_.capget(&header, capabilities) != 0) {
    user.unread_error = errno;
  } else {
    user.fowner =
        (capabilities[CAP_TO_INDEX(CAP_FOWNER)].effective & CAP_TO_MASK(CAP_FOWNER)) != 0;
  }
  return user;
}

void DryRenames::Make(RenameRecord& record) {
  const DirectoryFacts directory = ReadDirectoryFacts();
  const EntryFacts entry = ReadEntryFacts(record.old_name.c_str(), directory);
  const DryVerdict verdict = JudgeRename(directory, entry, ReadCredentials());
  if (verdict.refusal != 0) return record.Refuse(Refusal::kSystem, {verdict.refusal});
  record.caution = verdict.caution;
  record.error = {verdict.unread_error};
}

}  // namespace tarvine
