// SPDX-License-Identifier: MIT
#include "directory/system_renames.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <cerrno>

namespace tarvine {
namespace {

bool LacksTheCall(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

// A name that turns out taken only when the rename is made was created by
// another program after the directory was read.
void RefuseForErrno(RenameRecord& record, int error) {
  if (error == EEXIST) {
    record.Refuse(Refusal::kCreatedMeanwhile);
  } else {
    record.Refuse(Refusal::kSystem, error);
  }
}

// Where the claim or the rename onto it is missing too, no rename can be
// made without the risk of replacing a file.
void RefuseWithoutClaim(RenameRecord& record, int error) {
  if (LacksTheCall(error)) return record.Refuse(Refusal::kNoSafeRename, error);
  RefuseForErrno(record, error);
}

// A directory's size tells nothing of its entries, but its modification
// time changes with them.
bool IsEmptyClaim(const struct stat& status, bool directory) {
  return directory ? S_ISDIR(status.st_mode) : S_ISREG(status.st_mode) && status.st_size == 0;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

struct timespec TimeOf(const struct statx_timestamp& time) {
  return {.tv_sec = time.tv_sec, .tv_nsec = time.tv_nsec};
}

}  // namespace

int RenameNoReplace(const char* from, const char* to) {
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int CreateNewFile(const char* name) {
  return open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

namespace {

// Where statx itself is refused (an old kernel, a seccomp filter), the
// plain call, which the cache may answer.
int StatAfresh(int directory, const char* name, int flags, struct stat* status) {
  struct statx fresh {};
  if (statx(directory, name, flags | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &fresh) != 0) {
    if (errno != ENOSYS && errno != EINVAL) return -1;
    return fstatat(directory, name, status, flags);
  }
  *status = {};
  status->st_dev = makedev(fresh.stx_dev_major, fresh.stx_dev_minor);
  status->st_ino = fresh.stx_ino;
  status->st_mode = fresh.stx_mode;
  status->st_size = static_cast<off_t>(fresh.stx_size);
  status->st_mtim = TimeOf(fresh.stx_mtime);
  status->st_ctim = TimeOf(fresh.stx_ctime);
  return 0;
}

}  // namespace

int LstatAfresh(const char* name, struct stat* status) {
  return StatAfresh(AT_FDCWD, name, AT_SYMLINK_NOFOLLOW, status);
}

int FstatAfresh(int fd, struct stat* status) { return StatAfresh(fd, "", AT_EMPTY_PATH, status); }

void SystemRenames::Make(RenameRecord& record) {
  if (!lacks_no_replace_) {
    if (calls_.rename_no_replace(record.old_name.c_str(), record.new_name.c_str()) == 0) return;
    const int error = errno;
    if (!LacksTheCall(error)) return RefuseForErrno(record, error);
    lacks_no_replace_ = true;
  }
  RenameOntoClaim(record);
}

void SystemRenames::RenameOntoClaim(RenameRecord& record) {
  const char* old_name = record.old_name.c_str();
  const char* new_name = record.new_name.c_str();
  struct stat entry {};
  if (calls_.lstat(old_name, &entry) != 0) return record.Refuse(Refusal::kSystem, errno);
  struct stat claim {};
  if (const int error = Claim(new_name, S_ISDIR(entry.st_mode), claim); error != 0) {
    return RefuseWithoutClaim(record, error);
  }
  // Replaced, filled or taken away since it was made, the claim is another
  // program's doing, and stays; so does one that cannot be looked at.
  if (const int error = CheckClaim(new_name, claim); error != 0) {
    return RefuseWithoutClaim(record, error == ENOENT ? EEXIST : error);
  }
  if (calls_.rename(old_name, new_name) == 0) return;
  const int rename_error = errno;
  if (CheckClaim(new_name, claim) == 0) {
    (void)(S_ISDIR(claim.st_mode) ? calls_.rmdir(new_name) : calls_.unlink(new_name));
  }
  // A directory claim that another program has put something into cannot
  // be replaced.
  RefuseWithoutClaim(record, rename_error == ENOTEMPTY ? EEXIST : rename_error);
}

int SystemRenames::Claim(const char* name, bool directory, struct stat& claim) {
  if (directory) {
    if (calls_.mkdir(name, S_IRWXU) != 0) return errno;
    if (calls_.lstat_afresh(name, &claim) != 0) return errno;
  } else {
    const int fd = calls_.create_new_file(name);
    if (fd < 0) return errno;
    const int error = calls_.fstat_afresh(fd, &claim) == 0 ? 0 : errno;
    // Closed before the rename: some FUSE file systems keep a file that is
    // open when it is replaced under a hidden name of its own.
    calls_.close(fd);
    if (error != 0) return error;
  }
  // Another program's already, if it has put anything there.
  return IsEmptyClaim(claim, directory) ? 0 : EEXIST;
}

int SystemRenames::CheckClaim(const char* name, const struct stat& claim) {
  struct stat now {};
  if (calls_.lstat_afresh(name, &now) != 0) return errno;
  const bool held = now.st_dev == claim.st_dev && IsEmptyClaim(now, S_ISDIR(claim.st_mode)) &&
                    SameTime(now.st_mtim, claim.st_mtim) && SameTime(now.st_ctim, claim.st_ctim);
  return held ? 0 : EEXIST;
}

}  // namespace tarvine
