// SPDX-License-Identifier: MIT
#include "directory/system_renames.h"

#include <fcntl.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <ctime>

namespace tarvine {
namespace {

// What another program's new file has, before the umask.
constexpr mode_t kReadWrite = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

bool LacksTheCall(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

// A name that turns out taken only when the rename is made was created by
// another program after the directory was read.
void RefuseForErrno(RenameRecord& record, int error) {
  if (error == EEXIST) {
    record.Refuse(Refusal::kCreatedMeanwhile);
  } else {
    record.Refuse(Refusal::kSystem, {error});
  }
}

// Where the claim or the rename onto it is missing too, no rename can be
// made without the risk of replacing a file.
void RefuseWithoutClaim(RenameRecord& record, int error) {
  if (LacksTheCall(error)) return record.Refuse(Refusal::kNoSafeRename, {error});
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
  return open(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0);
}

int CreateKeptFile(const char* name) {
  return open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kReadWrite);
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
  if (calls_.lstat(old_name, &entry) != 0) return record.Refuse(Refusal::kSystem, {errno});
  HeldClaim claim;
  if (const int error = Claim(new_name, S_ISDIR(entry.st_mode), claim); error != 0) {
    return RefuseWithoutClaim(record, error);
  }
  // Replaced, filled or taken away since it was made, the claim is another
  // program's doing, and stays; so does one that cannot be looked at. What
  // another program opens it to write stays there too, once it is let go,
  // with the permissions a file of its own would have. Looked at by its
  // descriptor, a FUSE file system tells of whatever has its name.
  const int check_error = CheckClaim(new_name, claim);
  if (claim.fd >= 0 && OpenedForWriting(claim)) {
    calls_.fchmod(claim.fd, kReadWrite & ~CurrentUmask());
    Release(claim);
    return record.Refuse(Refusal::kWrittenIntoClaim);
  }
  if (check_error != 0) {
    Release(claim);
    return RefuseWithoutClaim(record, check_error == ENOENT ? EEXIST : check_error);
  }
  if (const int rename_error = RenameOntoChecked(old_name, new_name, claim); rename_error != 0) {
    Release(claim);
    if (S_ISDIR(entry.st_mode) && RefusesDirectoriesOntoClaims(rename_error)) {
      return record.Refuse(Refusal::kNoSafeDirectoryRename, {rename_error});
    }
    // A directory claim that another program has put something into cannot
    // be replaced.
    return RefuseWithoutClaim(record, rename_error == ENOTEMPTY ? EEXIST : rename_error);
  }
  if (WrittenInto(claim)) KeepWhatWasWritten(record, claim);
  Release(claim);
}

// Some file systems (fusefat) refuse every rename of a directory onto
// another with EPERM; in a sticky directory, EPERM may be the sticky
// rule's, which holds for this entry alone.
bool SystemRenames::RefusesDirectoriesOntoClaims(int rename_error) {
  struct stat here {};
  return rename_error == EPERM && calls_.lstat(".", &here) == 0 && (here.st_mode & S_ISVTX) == 0;
}

int SystemRenames::Claim(const char* name, bool directory, HeldClaim& claim) {
  if (directory) {
    if (calls_.mkdir(name, 0) != 0) return errno;
    if (calls_.lstat_afresh(name, &claim.status) != 0) return errno;
    // Another program's already, if it has put anything there.
    return IsEmptyClaim(claim.status, directory) ? 0 : EEXIST;
  }
  claim.fd = calls_.create_new_file(name);
  if (claim.fd < 0) return errno;
  // Watched at once, so that no other program's open goes unseen; one that
  // came before has the claim open already.
  claim.watched = calls_.watch_opens(claim.fd) == 0;
  claim.open_elsewhere = !claim.watched && errno == EAGAIN;
  if (calls_.fstat_afresh(claim.fd, &claim.status) != 0) {
    const int error = errno;
    Release(claim);
    return error;
  }
  return 0;
}

int SystemRenames::RenameOntoChecked(const char* from, const char* to, const HeldClaim& claim) {
  if (calls_.rename(from, to) == 0) return 0;
  const int error = errno;
  if (CheckClaim(to, claim) == 0) {
    (void)(S_ISDIR(claim.status.st_mode) ? calls_.rmdir(to) : calls_.unlink(to));
  }
  return error;
}

int SystemRenames::CheckClaim(const char* name, const HeldClaim& claim) {
  struct stat now {};
  if (calls_.lstat_afresh(name, &now) != 0) return errno;
  const struct stat& made = claim.status;
  const bool held = now.st_dev == made.st_dev && IsEmptyClaim(now, S_ISDIR(made.st_mode)) &&
                    SameTime(now.st_mtim, made.st_mtim) && SameTime(now.st_ctim, made.st_ctim);
  return held ? 0 : EEXIST;
}

// A reader (an indexer, a thumbnailer) is let go on at once, as the run
// cannot share its watch: what is written after it is seen by its size
// once renamed onto.
bool SystemRenames::OpenedForWriting(HeldClaim& claim) {
  if (claim.open_elsewhere) return true;
  if (!claim.watched) return false;
  const OtherOpen other = calls_.other_open(claim.fd);
  if (other == OtherOpen::kForReading && calls_.stop_watching(claim.fd) == 0) {
    claim.watched = false;
  }
  return other == OtherOpen::kForWriting;
}

// Once renamed onto, the claim has no name: it is looked at through its
// descriptor. One that cannot be looked at is taken as it was made.
bool SystemRenames::WrittenInto(HeldClaim& claim) {
  if (claim.fd < 0) return false;
  if (OpenedForWriting(claim)) return true;
  struct stat now {};
  return calls_.fstat_afresh(claim.fd, &now) == 0 && now.st_size > 0;
}

// The entry goes back under its old name, so that the other program's file
// has the name it wrote to. Should it not go back, it keeps the new name,
// and what was written is lost.
void SystemRenames::KeepWhatWasWritten(RenameRecord& record, HeldClaim& claim) {
  if (MoveOntoNewClaim(record.new_name.c_str(), record.old_name.c_str()) != 0) return;
  record.Refuse(Refusal::kWrittenIntoClaim, {CopyClaim(claim, record.new_name.c_str())});
}

// Unlike RenameOntoClaim, the claim is let go before the rename, its watch
// never asked: nothing of it is looked at after the rename, and a FUSE
// file system keeps a file that is open as it is replaced under a hidden
// name of its own until it is closed.
int SystemRenames::MoveOntoNewClaim(const char* from, const char* to) {
  HeldClaim claim;
  if (const int error = Claim(to, false, claim); error != 0) return error;
  const int check_error = CheckClaim(to, claim);
  Release(claim);
  return check_error != 0 ? check_error : RenameOntoChecked(from, to, claim);
}

namespace {

constexpr int kCloseWaits = 200;
constexpr struct timespec kCloseWait = {.tv_sec = 0, .tv_nsec = 5'000'000};

}  // namespace

// An open held back goes on once the watch is let go; the watch is granted
// again once every other program has closed the claim. The file for what
// was written is made only once the claim can be read.
int SystemRenames::CopyClaim(HeldClaim& claim, const char* name) {
  if (claim.watched && calls_.stop_watching(claim.fd) == 0) {
    for (int wait = 0; wait < kCloseWaits && calls_.watch_opens(claim.fd) != 0 && errno == EAGAIN;
         ++wait) {
      nanosleep(&kCloseWait, nullptr);
    }
  }
  char buffer[1 << 16];
  off_t offset = 0;
  ssize_t read = calls_.pread(claim.fd, buffer, sizeof buffer, offset);
  if (read < 0) return errno;
  const int kept = calls_.create_kept_file(name);
  if (kept < 0) return errno;
  int error = 0;
  while (read > 0 && error == 0) {
    for (ssize_t written = 0; written < read && error == 0;) {
      const ssize_t now = calls_.write(kept, buffer + written, static_cast<size_t>(read - written));
      if (now < 0) error = errno;
      written += now > 0 ? now : 0;
    }
    offset += read;
    if (error == 0 && (read = calls_.pread(claim.fd, buffer, sizeof buffer, offset)) < 0) {
      error = errno;
    }
  }
  if (calls_.close(kept) != 0 && error == 0) error = errno;
  return error;
}

void SystemRenames::Release(HeldClaim& claim) {
  if (claim.fd >= 0) calls_.close(claim.fd);
  claim.fd = -1;
}

}  // namespace tarvine
