// SPDX-License-Identifier: MIT
#include "platform/linux_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "platform/dos_names.h"
#include "platform/errno_to_dos.h"

namespace tarvine {
namespace {

bool LacksNoReplace(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void Refuse(RenameRecord& record, Refusal refusal, int error = 0) {
  record.refusal = refusal;
  record.error = error;
}

// A name that turns out taken only when the rename is made was created by
// another program after the directory was read.
void RefuseForErrno(RenameRecord& record, int error) {
  if (error == EEXIST) {
    Refuse(record, Refusal::kCreatedMeanwhile);
  } else {
    Refuse(record, Refusal::kSystem, error);
  }
}

}  // namespace

int RenameNoReplace(const char* from, const char* to) {
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

int DryRename(const char* /*from*/, const char* /*to*/) {
  // EROFS for a read-only file system, EACCES for a directory the user
  // cannot write: what a rename in it would fail with.
  return faccessat(AT_FDCWD, ".", W_OK, AT_EACCESS);
}

int LinuxDirectory::OpenDirectory() {
  index_.Clear();
  read_ = false;
  directory_.reset(opendir("."));
  return directory_ ? 0 : errno;
}

bool LinuxDirectory::ReadToNextMatch(SearchRecord& record) {
  if (!directory_) return false;
  // readdir tells its end from an error only by errno.
  for (errno = 0; const dirent* entry = readdir(directory_.get()); errno = 0) {
    const std::optional<DosNameFields> name = ParseDosName(entry->d_name);
    if (!name) continue;
    index_.Add(*name);
    if (mask_.Matches(*name)) {
      record.name = std::string_view(entry->d_name);
      return true;
    }
  }
  read_error_ = errno;
  read_ = read_error_ == 0;
  directory_.reset();
  return false;
}

DosError LinuxDirectory::FindFirst(std::string_view mask, SearchRecord& record) {
  if (!IsValidMask(mask)) return DosError::kPathNotFound;
  read_error_ = OpenDirectory();
  if (read_error_ != 0) return DosErrorFromErrno(read_error_);
  mask_ = DosMask(mask);
  return FindNext(record);
}

DosError LinuxDirectory::FindNext(SearchRecord& record) {
  if (ReadToNextMatch(record)) return DosError::kNone;
  return read_error_ != 0 ? DosErrorFromErrno(read_error_) : DosError::kNoMoreFiles;
}

int LinuxDirectory::ReadToTheEnd() {
  if (read_) return 0;
  if (!directory_) {
    if (const int error = OpenDirectory(); error != 0) return error;
  }
  SearchRecord rest;
  while (ReadToNextMatch(rest)) {
  }
  return read_error_;
}

DosError LinuxDirectory::Rename(std::string_view old_name, std::string_view new_name) {
  RenameRecord& record = renames_.emplace_back();
  record.old_name = old_name;
  record.new_name = new_name;
  const std::optional<DosNameFields> old_fields = ParseDosName(old_name);
  const std::optional<DosNameFields> new_fields = ParseDosName(new_name);
  if (!old_fields) {
    Refuse(record, Refusal::kSystem, ENOENT);
  } else if (!new_fields) {
    Refuse(record, Refusal::kInvalidName);
  } else {
    Attempt(record, *new_fields);
  }
  if (record.renamed()) {
    index_.Remove(*old_fields);
    index_.Add(*new_fields);
  }
  return record.code();
}

void LinuxDirectory::Attempt(RenameRecord& record, const DosNameFields& new_fields) {
  // A name can be checked only against the whole directory.
  if (const int error = ReadToTheEnd(); error != 0) {
    return Refuse(record, Refusal::kSystem, error);
  }
  if (const std::optional<Text<12>> holder = index_.Holder(new_fields)) {
    record.holder = holder->view();
    return Refuse(record, Refusal::kTaken);
  }
  RenameWithoutReplacing(record);
}

void LinuxDirectory::RenameWithoutReplacing(RenameRecord& record) {
  if (calls_.rename_no_replace(record.old_name.c_str(), record.new_name.c_str()) == 0) return;
  const int error = errno;
  if (LacksNoReplace(error)) return RenameByLink(record);
  RefuseForErrno(record, error);
}

// Where the file system cannot refuse to replace, a regular file moves by a
// hard link to the new name, which fails if the name is taken, and removal
// of the old name. A directory cannot be linked, so it is refused.
void LinuxDirectory::RenameByLink(RenameRecord& record) {
  const char* old_name = record.old_name.c_str();
  const char* new_name = record.new_name.c_str();
  struct stat linked {};
  if (lstat(old_name, &linked) != 0) return Refuse(record, Refusal::kSystem, errno);
  if (!S_ISREG(linked.st_mode)) return Refuse(record, Refusal::kNotLinkable);
  if (calls_.link(old_name, new_name) != 0) return RefuseForErrno(record, errno);
  // Another program may have saved over the old name since (an editor
  // writes a temporary file and renames it there). That file is theirs and
  // stays; the entry itself has its new name.
  struct stat now {};
  if (lstat(old_name, &now) != 0 || !SameFile(linked, now)) return;
  if (unlink(old_name) != 0) {
    const int error = errno;
    unlink(new_name);  // back to the old name alone
    Refuse(record, Refusal::kSystem, error);
  }
}

}  // namespace tarvine
