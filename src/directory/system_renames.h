// SPDX-License-Identifier: MIT
// Renames made by the system, never replacing an entry: renameat2 with
// RENAME_NOREPLACE, and where the file system lacks it (FUSE file systems,
// FAT and exFAT among them), a rename onto a claim of the new name.
//
// The claim is an empty file made with O_CREAT | O_EXCL, or for a directory
// an empty directory: both refuse a taken name by the file system's own
// rule, case-insensitive on FAT. It has no permissions where the file
// system keeps them, so that only root can open it. Just before the rename
// the claim is looked at afresh from the file system, past the kernel's
// cache, to be still an empty entry of the kind made, with the times it was
// made with. Its inode number is no part of that: a FUSE file system makes
// them up, anew once the kernel forgets an inode, and gives a removed
// file's number to the next. A file's claim is held open through the
// rename, watched for another program's opens where the kernel allows it,
// and looked at again once renamed onto: what another program wrote into it
// is put back under the new name, and the entry under its old one. The
// entry is under exactly one name at every moment. What stays possible:
// another program that renames its own file onto the claim between the
// check and the rename loses that file, and so does one that puts an empty
// file of its own in the claim's place within the same tick of the file
// system's clock (two seconds on FAT), or, where the rename fails, in the
// instant between the claim's second check and its removal; a program that
// reaches the claim as another file of the kernel's (under the name in
// another case on FAT, or round a bindfs mount) is not held back, and what
// it writes once the claim has been looked at after the rename is lost, as
// is what was written should the entry fail to go back; a process killed
// between the claim and the rename leaves the claim under the new name.
#ifndef TARVINE_DIRECTORY_SYSTEM_RENAMES_H_
#define TARVINE_DIRECTORY_SYSTEM_RENAMES_H_

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "directory/claim_watch.h"
#include "directory/rename_maker.h"

namespace tarvine {

// Renames `from` to `to` in the current directory, failing with EEXIST if
// `to` exists; 0 or -1 with errno, like renameat2(2) with RENAME_NOREPLACE.
int RenameNoReplace(const char* from, const char* to);

// Makes `name` in the current directory as a new empty file without
// permissions, open for reading and writing, only while no entry has the
// name: a file descriptor, or -1 with errno.
int CreateNewFile(const char* name);

// Makes `name` in the current directory as a new empty file for what
// another program wrote, with the permissions the umask leaves, only while
// no entry has the name: a file descriptor open for writing, or -1 with
// errno.
int CreateKeptFile(const char* name);

// lstat(2) of `name` in the current directory as the file system has it
// now, asked past what the kernel has cached (statx with
// AT_STATX_FORCE_SYNC): another program may have reached the entry under a
// name of another case, or on a FUSE file system, under the daemon's own.
int LstatAfresh(const char* name, struct stat* status);
// The same for the open file `fd`.
int FstatAfresh(int fd, struct stat* status);

// Every system call a rename is made of, each failing as the system call
// does (-1 with errno). Tests replace them to fail as a file system would,
// or to let another program act between two of them.
struct RenameSystemCalls {
  int (*rename_no_replace)(const char* from, const char* to) = RenameNoReplace;
  // Without RENAME_NOREPLACE, a rename is made of these.
  int (*lstat)(const char* name, struct stat* status) = ::lstat;
  int (*lstat_afresh)(const char* name, struct stat* status) = LstatAfresh;
  int (*create_new_file)(const char* name) = CreateNewFile;
  int (*fstat_afresh)(int fd, struct stat* status) = FstatAfresh;
  int (*watch_opens)(int fd) = WatchOpens;
  OtherOpen (*other_open)(int fd) = OtherOpenOf;
  int (*stop_watching)(int fd) = StopWatching;
  int (*fchmod)(int fd, mode_t mode) = ::fchmod;
  int (*close)(int fd) = ::close;
  int (*mkdir)(const char* name, mode_t mode) = ::mkdir;
  int (*rename)(const char* from, const char* to) = ::rename;
  int (*unlink)(const char* name) = ::unlink;
  int (*rmdir)(const char* name) = ::rmdir;
  // Where another program wrote into a claim, what it wrote is copied
  // with these.
  int (*create_kept_file)(const char* name) = CreateKeptFile;
  ssize_t (*pread)(int fd, void* buffer, size_t size, off_t offset) = ::pread;
  ssize_t (*write)(int fd, const void* buffer, size_t size) = ::write;
};

// A claim as made: what the file system reported of it, and for a file its
// descriptor, held until the rename onto it is over, whether its opens are
// watched, and whether another program had it open before they could be.
struct HeldClaim {
  struct stat status {};
  int fd = -1;
  bool watched = false;
  bool open_elsewhere = false;
};

class SystemRenames : public RenameMaker {
 public:
  explicit SystemRenames(RenameSystemCalls calls = {}) : calls_(calls) {}

  void Make(RenameRecord& record) override;

 private:
  void RenameOntoClaim(RenameRecord& record);
  // Makes the claim of `name`, for a directory or any other entry; an
  // errno, or 0, with the claim made. A claim not made is closed.
  int Claim(const char* name, bool directory, HeldClaim& claim);
  // 0 where `name` still holds the claim made as `claim`, EEXIST where it
  // holds something else, or the errno of looking at it.
  int CheckClaim(const char* name, const HeldClaim& claim);
  // Renames `from` onto the checked claim of `to`. Where the rename fails,
  // the claim goes again unless it is no longer the program's own: the
  // rename's errno, or 0.
  int RenameOntoChecked(const char* from, const char* to, const HeldClaim& claim);
  // Whether another program had the file's claim open before it was
  // watched, or has asked since to open it for writing.
  bool OpenedForWriting(HeldClaim& claim);
  // Whether another program has written into the claim renamed onto, or is
  // about to: something is in it, or an open of it for writing is held
  // back.
  bool WrittenInto(HeldClaim& claim);
  // The entry, renamed onto a claim another program wrote into, put back
  // under its old name, and what was written put under the new one.
  void KeepWhatWasWritten(RenameRecord& record, HeldClaim& claim);
  // Moves the file `from` onto a claim of `to`, made, checked and let go:
  // 0, or an errno.
  int MoveOntoNewClaim(const char* from, const char* to);
  // Once every other program has closed the claim, or a second has passed,
  // copies what it holds into a new file `name`: 0, or an errno.
  int CopyClaim(HeldClaim& claim, const char* name);
  // Closes the claim's descriptor, and so ends its watch.
  void Release(HeldClaim& claim);
  // Whether `rename_error` of a directory's rename onto its claim is the
  // file system's refusal of any such rename.
  bool RefusesDirectoriesOntoClaims(int rename_error);

  RenameSystemCalls calls_;
  // Learnt at the first refusal of the flag, so that the rest of the run
  // claims at once.
  bool lacks_no_replace_ = false;
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_SYSTEM_RENAMES_H_
