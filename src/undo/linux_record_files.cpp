// SPDX-License-Identifier: MIT
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "directory/directory_stream.h"
#include "undo/record_files.h"
#include "undo/undo_store.h"

namespace tarvine {
namespace {

// Whether only the user may write what `status` describes, as ssh demands
// of its folder: another user who could plant a record could have any file
// of the user's renamed.
bool IsPrivate(const struct stat& status) {
  // Only write bits count: mode 0755 passes, 0775 does not. The owner must be the effective user,
  // whatever the mode.
  return status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

// A relative or empty XDG value is passed over for the home: "state" with "/home/u" gives
// "/home/u/.local/state/tarvine".
std::optional<std::string> UndoFolder(const char* xdg_state_home, const char* home) {
  if (xdg_state_home != nullptr && xdg_state_home[0] == '/') {
    return std::string(xdg_state_home) + "/tarvine";
  }
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/tarvine";
  return std::nullopt;
}

std::optional<std::string> UndoFolderFromEnvironment() {
  return UndoFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

const char* UndoFolderVariable() { return "HOME"; }

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder + "/" + name;
}

// lstat does not follow a link at the folder's own name, so such a link is refused as no
// directory.
std::optional<std::string> FolderFault(const std::string& folder) {
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return Failure("cannot read", folder, {errno});
  }
  if (!S_ISDIR(status.st_mode)) return Failure("cannot use", folder, {ENOTDIR});
  if (!IsPrivate(status)) return WrittenByOthers(folder);
  return std::nullopt;
}

// Searching from index 1 skips the leading slash: "/a/b" makes "/a", then "/a/b". Parts that
// already exist keep their mode.
SystemError MakePrivateFolder(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return {errno};
    if (slash == folder.npos) return {};
  }
}

SystemError ListFolder(const std::string& folder, std::vector<std::string>& names) {
  const DirectoryStream directory(opendir(folder.c_str()));
  if (!directory) return {errno == ENOENT ? 0 : errno};
  // readdir returns null both at the end and on failure, and only errno tells them apart. It is
  // cleared before each call, since adding a name may change it.
  errno = 0;
  while (const dirent* entry = readdir(directory.get())) {
    names.emplace_back(entry->d_name);
    errno = 0;
  }
  return {errno};
}

// The temporary file lies in the same folder because rename cannot cross file systems. The rename
// replaces the old file in one step, so a reader finds either the old text or the new.
std::optional<std::string> WriteWhole(const std::string& folder, const std::string& name,
                                      const std::string& text) {
  const std::string path = InFolder(folder, name);
  // The process in the name: a writer that died leaves a file in no
  // other's way.
  const std::string temporary =
      InFolder(folder, "." + name + "." + std::to_string(getpid()) + ".tmp");
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  // O_EXCL refuses a name already taken. Returning here, before the unlink below, leaves a file
  // this call did not make alone.
  if (fd < 0) return Failure("cannot create", temporary, {errno});
  int error = 0;
  // A write may take only part: after 4 of 10 bytes, the next starts at byte 4. An interrupted
  // write changes neither variable and is tried again.
  for (std::size_t written = 0; written < text.size() && error == 0;) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) written += static_cast<std::size_t>(n);
  }
  // A file system may report a full disk only when the file is closed.
  if (close(fd) != 0 && error == 0) error = errno;
  // The move is made only after every write and the close succeeded, so an earlier error leaves
  // the old record as it was.
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error == 0) return std::nullopt;
  unlink(temporary.c_str());
  return Failure("cannot write", path, {error});
}

Read ReadRecordFile(const std::string& path, std::string& text, SystemError& error,
                    std::string& detail) {
  // Never follows a link, nor waits for a writer to open a pipe.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    error = {errno};
    if (errno == ENOENT) return Read::kGone;
    // ELOOP is how O_NOFOLLOW reports a link at the end of the path, so a link counts as no
    // record, not as a failed read.
    if (errno != ELOOP) return Read::kFailed;
    detail = "not a regular file";
    return Read::kNoRecord;
  }
  struct stat status {};
  Read read_as = Read::kRead;
  // The checks ask the open descriptor, not the path, so the file checked is the file read even if
  // the name is given to another meanwhile.
  if (fstat(fd, &status) != 0) {
    error = {errno};
    read_as = Read::kFailed;
  } else if (!S_ISREG(status.st_mode)) {
    detail = "not a regular file";
    read_as = Read::kNoRecord;
  } else if (!IsPrivate(status)) {
    detail = "it may be written by others";
    read_as = Read::kNoRecord;
  }
  char buffer[8192];
  while (read_as == Read::kRead) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno != EINTR) {
        error = {errno};
        read_as = Read::kFailed;
      }
      continue;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    // Checked after each piece, so a file that grows while being read cannot fill memory: `text`
    // passes the limit by at most one buffer. Exactly kMaxRecordBytes is still accepted.
    if (text.size() > kMaxRecordBytes) {
      detail = "larger than any record";
      read_as = Read::kNoRecord;
    }
  }
  close(fd);
  return read_as;
}

void RemoveFile(const std::string& path) { unlink(path.c_str()); }

std::uint64_t ThisProcess() { return static_cast<std::uint64_t>(getpid()); }

}  // namespace tarvine
