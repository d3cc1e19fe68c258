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

// Where the file system cannot refuse to replace, a regular file moves by a
// hard link to the new name, which fails if the name is taken, and removal
// of the old name. A directory cannot be linked, so it is refused.
DosError RenameByLink(const RenameCalls& calls, const std::string& old_name,
                      const std::string& new_name) {
  struct stat linked {};
  if (lstat(old_name.c_str(), &linked) != 0) return DosErrorFromErrno(errno);
  if (!S_ISREG(linked.st_mode)) return DosError::kAccessDenied;
  if (calls.link(old_name.c_str(), new_name.c_str()) != 0) return DosErrorFromErrno(errno);
  // Another program may have saved over the old name since (an editor
  // writes a temporary file and renames it there). That file is theirs and
  // stays; the entry itself has its new name.
  struct stat now {};
  if (lstat(old_name.c_str(), &now) != 0 || !SameFile(linked, now)) return DosError::kNone;
  if (unlink(old_name.c_str()) != 0) {
    const int error = errno;
    unlink(new_name.c_str());  // back to the old name alone
    return DosErrorFromErrno(error);
  }
  return DosError::kNone;
}

struct DirectoryCloser {
  void operator()(DIR* directory) const { closedir(directory); }
};

}  // namespace

int RenameNoReplace(const char* from, const char* to) {
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

DosError LinuxDirectory::ReadDirectory() {
  const std::unique_ptr<DIR, DirectoryCloser> directory(opendir("."));
  if (!directory) return DosErrorFromErrno(errno);
  names_.clear();
  folded_names_.clear();
  errno = 0;
  while (const dirent* entry = readdir(directory.get())) {
    const std::string_view name = entry->d_name;
    if (IsValidDosName(name)) {
      names_.emplace_back(name);
      ++folded_names_[FoldCase(name)];
    }
  }
  if (errno != 0) return DosErrorFromErrno(errno);
  read_ = true;
  return DosError::kNone;
}

DosError LinuxDirectory::FindFirst(std::string_view mask, SearchRecord& record) {
  if (!IsValidMask(mask)) return DosError::kPathNotFound;
  if (const DosError error = ReadDirectory(); error != DosError::kNone) return error;
  mask_ = DosMask(mask);
  next_ = 0;
  return FindNext(record);
}

DosError LinuxDirectory::FindNext(SearchRecord& record) {
  while (next_ < names_.size()) {
    const std::string& name = names_[next_++];
    if (mask_.Matches(name)) {
      record.name = name;
      return DosError::kNone;
    }
  }
  return DosError::kNoMoreFiles;
}

DosError LinuxDirectory::Rename(std::string_view old_name, std::string_view new_name) {
  if (!IsValidDosName(old_name)) return DosError::kFileNotFound;
  if (!IsValidDosName(new_name)) return DosError::kAccessDenied;
  if (!read_) {
    if (const DosError error = ReadDirectory(); error != DosError::kNone) return error;
  }
  const FoldedName folded_new = FoldCase(new_name);
  if (folded_names_.contains(folded_new)) return DosError::kAccessDenied;

  const DosError error = RenameWithoutReplacing(std::string(old_name), std::string(new_name));
  if (error == DosError::kNone) {
    Forget(FoldCase(old_name));
    ++folded_names_[folded_new];
  }
  return error;
}

void LinuxDirectory::Forget(const FoldedName& name) {
  const auto holders = folded_names_.find(name);
  if (holders != folded_names_.end() && --holders->second == 0) folded_names_.erase(holders);
}

DosError LinuxDirectory::RenameWithoutReplacing(const std::string& old_name,
                                                const std::string& new_name) {
  if (calls_.rename_no_replace(old_name.c_str(), new_name.c_str()) == 0) return DosError::kNone;
  const int error = errno;
  if (LacksNoReplace(error)) return RenameByLink(calls_, old_name, new_name);
  return DosErrorFromErrno(error);
}

}  // namespace tarvine
