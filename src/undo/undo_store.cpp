// SPDX-License-Identifier: MIT
#include "undo/undo_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/as_typed.h"
#include "directory/directory_stream.h"
#include "undo/record_checksum.h"

namespace tarvine {
namespace {

constexpr std::string_view kSuffix = ".undo";
constexpr std::size_t kTimeDigits = 20;
constexpr std::size_t kPidDigits = 10;
// Far above the largest record a run can write (3000 entries and a long path).
constexpr std::size_t kMaxRecordBytes = 1 << 20;

std::string Failure(const char* what, const std::string& path, int error) {
  return std::string(what) + " " + AsTyped(path) + ": " + std::strerror(error);
}

bool AllDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool AllHexDigits(std::string_view text) {
  return text.size() == kHashDigits && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A record's file name, split.
struct RecordName {
  std::string name;
  std::uint64_t time = 0;
  std::string directory;  // its key
};

// The key of a directory whose files are told by `rule`: the hash of all
// that tells it, so that an undo reads no record of another directory,
// which it could not trust or refuse for this one.
std::string DirectoryKey(IdentityRule rule, const FileIdentity& directory,
                         const std::string& path) {
  const std::string file_system = std::to_string(directory.file_system);
  if (rule == IdentityRule::kKeptFacts) return HashDigits("kept " + file_system + " " + path);
  return HashDigits("inode " + file_system + " " + std::to_string(directory.device) + " " +
                    std::to_string(directory.inode) + " " + std::to_string(directory.born));
}

// The key the version before gave a record: DEVICE-INODE, or for every
// directory found by its path, a device and inode that no directory has.
std::string KeyOfTheVersionBefore(IdentityRule rule, const FileIdentity& directory) {
  if (rule == IdentityRule::kKeptFacts) return "0-0";
  return std::to_string(directory.device) + "-" + std::to_string(directory.inode);
}

bool IsKeyOfTheVersionBefore(std::string_view key) {
  const std::size_t dash = key.find('-');
  return dash != key.npos && AllDigits(key.substr(0, dash)) && AllDigits(key.substr(dash + 1));
}

bool IsRecordOf(const UndoRecord& record, IdentityRule rule, const FileIdentity& directory,
                const std::string& path) {
  if (record.rule != rule || !IsSameDirectory(directory, record.directory, rule)) return false;
  return rule == IdentityRule::kInode || record.directory_path == path;
}

// Whether only the user may write what `status` describes, as ssh demands
// of its folder: another user who could plant a record could have any file
// of the user's renamed.
bool IsPrivate(const struct stat& status) {
  return status.st_uid == geteuid() && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string WrittenByOthers(const std::string& path) {
  return AsTyped(path) + " may be written by others";
}

// Why the folder, once it exists, is not to be used; nothing where it is
// the user's own, or is not there at all.
std::optional<std::string> FolderFault(const std::string& folder) {
  struct stat status {};
  if (lstat(folder.c_str(), &status) != 0) {
    if (errno == ENOENT) return std::nullopt;
    return Failure("cannot read", folder, errno);
  }
  if (!S_ISDIR(status.st_mode)) return Failure("cannot use", folder, ENOTDIR);
  if (!IsPrivate(status)) return WrittenByOthers(folder);
  return std::nullopt;
}

// Temporary files begin with a full stop, so no record name is ever one.
std::optional<RecordName> ParseRecordName(std::string_view name) {
  if (name.size() <= kTimeDigits + kPidDigits + 2 + kSuffix.size() ||
      name.substr(name.size() - kSuffix.size()) != kSuffix) {
    return std::nullopt;
  }
  const std::string_view time = name.substr(0, kTimeDigits);
  const std::string_view pid = name.substr(kTimeDigits + 1, kPidDigits);
  const std::string_view directory = name.substr(
      kTimeDigits + kPidDigits + 2, name.size() - kTimeDigits - kPidDigits - 2 - kSuffix.size());
  if (!AllDigits(time) || name[kTimeDigits] != '-' || !AllDigits(pid) ||
      name[kTimeDigits + 1 + kPidDigits] != '-' ||
      !(AllHexDigits(directory) || IsKeyOfTheVersionBefore(directory))) {
    return std::nullopt;
  }
  std::uint64_t nanoseconds = 0;
  if (std::from_chars(time.data(), time.data() + time.size(), nanoseconds).ec != std::errc()) {
    return std::nullopt;
  }
  return RecordName{std::string(name), nanoseconds, std::string(directory)};
}

// The records in the folder, oldest first; an errno, or 0 (also when the
// folder does not exist yet).
int ListRecords(const std::string& folder, std::vector<RecordName>& records) {
  const DirectoryStream directory(opendir(folder.c_str()));
  if (!directory) return errno == ENOENT ? 0 : errno;
  errno = 0;
  while (const dirent* entry = readdir(directory.get())) {
    if (std::optional<RecordName> record = ParseRecordName(entry->d_name)) {
      records.push_back(std::move(*record));
    }
    errno = 0;
  }
  if (errno != 0) return errno;
  std::sort(records.begin(), records.end(),
            [](const RecordName& a, const RecordName& b) { return a.name < b.name; });
  return 0;
}

// Makes `folder` and every missing parent, each private to the user.
int MakeFolder(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    if (slash == folder.npos) return 0;
  }
}

std::string Padded(std::uint64_t value, std::size_t digits) {
  std::string text = std::to_string(value);
  return std::string(digits - std::min(digits, text.size()), '0') + text;
}

// Writes `text` to `path` through a temporary file beside it, replacing
// what `path` held: nothing, or why not.
std::optional<std::string> WriteWhole(const std::string& folder, const std::string& name,
                                      const std::string& text) {
  const std::string path = folder + "/" + name;
  // The process in the name: a writer that died leaves a file in no
  // other's way.
  const std::string temporary = folder + "/." + name + "." + std::to_string(getpid()) + ".tmp";
  const int fd =
      open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Failure("cannot create", temporary, errno);
  int error = 0;
  for (std::size_t written = 0; written < text.size() && error == 0;) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno != EINTR) error = errno;
    if (n > 0) written += static_cast<std::size_t>(n);
  }
  // A file system may report a full disk only when the file is closed.
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error == 0) return std::nullopt;
  unlink(temporary.c_str());
  return Failure("cannot write", path, error);
}

// What reading a record file gave.
enum class Read { kRead, kGone, kFailed, kNoRecord };

// The content of a record file; `error` says why not for kFailed, `detail`
// for kNoRecord.
Read ReadRecordFile(const std::string& path, std::string& text, int& error, std::string& detail) {
  // Never follows a link, nor waits for a writer to open a pipe.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    error = errno;
    if (error == ENOENT) return Read::kGone;
    if (error != ELOOP) return Read::kFailed;
    detail = "not a regular file";
    return Read::kNoRecord;
  }
  struct stat status {};
  Read read_as = Read::kRead;
  if (fstat(fd, &status) != 0) {
    error = errno;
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
        error = errno;
        read_as = Read::kFailed;
      }
      continue;
    }
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kMaxRecordBytes) {
      detail = "larger than any record";
      read_as = Read::kNoRecord;
    }
  }
  close(fd);
  return read_as;
}

}  // namespace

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

std::optional<std::string> UndoStore::Keep(const UndoRecord& record, std::string& name) const {
  const std::string& where = folder();
  if (const int error = MakeFolder(where); error != 0) {
    return Failure("cannot create", where, error);
  }
  if (std::optional<std::string> fault = FolderFault(where)) return fault;
  std::vector<RecordName> records;
  if (const int error = ListRecords(where, records); error != 0) {
    return Failure("cannot read", where, error);
  }
  // Later than every record there, whatever the clock says, so that the
  // newest name is always the newest run.
  std::uint64_t time = RecordTimeNow();
  if (!records.empty() && records.back().time < UINT64_MAX) {
    time = std::max(time, records.back().time + 1);
  }
  name = Padded(time, kTimeDigits) + "-" +
         Padded(static_cast<std::uint64_t>(getpid()), kPidDigits) + "-" +
         DirectoryKey(record.rule, record.directory, record.directory_path) + std::string(kSuffix);
  if (std::optional<std::string> failure = WriteWhole(where, name, SerializeUndoRecord(record))) {
    return failure;
  }
  // Another run may be pruning too: a record it has removed first is gone
  // all the same.
  const std::size_t total = records.size() + 1;
  for (std::size_t i = 0; i + kept_ < total && i < records.size(); ++i) {
    unlink((where + "/" + records[i].name).c_str());
  }
  return std::nullopt;
}

FoundRecord RecordFolder::FindLatestNotUndone(IdentityRule rule, const FileIdentity& directory,
                                              const std::string& path,
                                              const std::string& older_than) const {
  FoundRecord found;
  if (std::optional<std::string> fault = FolderFault(folder_)) {
    found.outcome = FoundRecord::Outcome::kUnreadable;
    found.detail = std::move(*fault);
    return found;
  }
  std::vector<RecordName> records;
  if (const int error = ListRecords(folder_, records); error != 0) {
    found.outcome = FoundRecord::Outcome::kUnreadable;
    found.detail = Failure("cannot read", folder_, error);
    return found;
  }
  const std::string key = DirectoryKey(rule, directory, path);
  const std::string key_before = KeyOfTheVersionBefore(rule, directory);
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if (record->directory != key && record->directory != key_before) continue;
    if (!older_than.empty() && record->name >= older_than) continue;
    const std::string record_path = folder_ + "/" + record->name;
    std::string text;
    int error = 0;
    std::string detail;
    const Read read_as = ReadRecordFile(record_path, text, error, detail);
    if (read_as == Read::kGone) continue;
    found.name = record->name;
    found.path = record_path;
    if (read_as == Read::kFailed) {
      found.outcome = FoundRecord::Outcome::kUnreadable;
      found.detail = Failure("cannot read", record_path, error);
      return found;
    }
    ParsedUndoRecord parsed = read_as == Read::kRead
                                  ? ParseUndoRecord(text)
                                  : ParsedUndoRecord{RecordFault::kDamaged, detail, {}};
    if (parsed.fault != RecordFault::kNone) {
      found.outcome = FoundRecord::Outcome::kRefused;
      found.fault = parsed.fault;
      found.detail = std::move(parsed.detail);
      return found;
    }
    if (!IsRecordOf(parsed.record, rule, directory, path) ||
        parsed.record.state == RecordState::kUndone) {
      continue;
    }
    found.outcome = FoundRecord::Outcome::kFound;
    found.kept = record->time;
    found.record = std::move(parsed.record);
    return found;
  }
  return {};
}

std::optional<std::string> UndoStore::Rewrite(const std::string& name,
                                              const UndoRecord& record) const {
  return WriteWhole(folder(), name, SerializeUndoRecord(record));
}

}  // namespace tarvine
