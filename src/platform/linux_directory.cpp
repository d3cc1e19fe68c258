// SPDX-License-Identifier: MIT
#include "platform/linux_directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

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

// Whether the current directory's file system gives in each entry it reads
// the inode lstat(2) gives for its name, as these do for every entry but a
// mount point.
bool EntriesCarryTheirInodes() {
  struct statfs file_system {};
  if (statfs(".", &file_system) != 0) return false;
  switch (file_system.f_type) {
    case EXT4_SUPER_MAGIC:  // and ext2 and ext3
    case TMPFS_MAGIC:
    case XFS_SUPER_MAGIC:
      return true;
    default:
      return false;
  }
}

// At most as many entries as a directory's size tells: it grows by 16 bytes
// or more with each entry on ext4 and tmpfs. Where it grows by less, the
// tables made to that size grow as they are filled.
std::size_t EntriesAtMost(const struct stat& directory) {
  constexpr std::size_t kFewestBytesPerEntry = 16;
  return static_cast<std::size_t>(std::max<off_t>(directory.st_size, 0)) / kFewestBytesPerEntry;
}

// Room in the index for every entry and as many slots again as their renames
// leave behind, and in the table of matches for every entry, each up to what
// a run of thousands of renames needs (and the one more match that gets a
// run refused): a small directory keeps a small index, and neither table is
// moved again and again as it grows.
constexpr std::size_t kMostIndexRoom = 6000;
constexpr std::size_t kMostMatchRoom = 4096;

}  // namespace

int RenameNoReplace(const char* from, const char* to) {
  return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

RenameCalls RenameCallsFor(bool dry_run) {
  return dry_run ? RenameCalls{.rename_no_replace = DryRename} : RenameCalls{};
}

DosError LinuxDirectory::ReadFailed(int error) {
  if (read_error_ == 0) read_error_ = error;
  return DosErrorFromErrno(error);
}

int LinuxDirectory::OpenDirectory() {
  names_.Clear();
  unlisted_names_ = 0;
  read_ = false;
  directory_.reset(calls_.opendir("."));
  return directory_ ? 0 : errno;
}

DosMask::Glance LinuxDirectory::GlanceAt(std::string_view name, DosNameFields& fields) const {
  if (!index_all_) return mask_.GlanceAt(name, fields);
  const std::optional<DosNameFields> parsed = ParseDosName(name);
  if (!parsed) return DosMask::Glance::kNoDosName;
  fields = *parsed;
  return DosMask::Glance::kExtensionMatches;
}

bool LinuxDirectory::ReadToNextMatch(SearchRecord& record) {
  if (!directory_) return false;
  // readdir tells its end from an error only by errno.
  for (errno = 0; const dirent* entry = calls_.readdir(directory_.get()); errno = 0) {
    const std::string_view raw(entry->d_name);
    DosNameFields name{};
    const DosMask::Glance glance = GlanceAt(raw, name);
    if (glance == DosMask::Glance::kOtherExtension) continue;
    if (glance == DosMask::Glance::kNoDosName) {
      if (raw[0] != '.') ++unlisted_names_;
      continue;
    }
    names_.Add(name);
    if (mask_.Matches(name)) {
      record.name = raw;
      if (inodes_in_entries_) match_inodes_.Add(record.name, entry->d_ino);
      return true;
    }
  }
  if (errno != 0) ReadFailed(errno);
  read_ = read_error_ == 0;
  if (read_ && inodes_in_entries_) match_inodes_.Index();
  directory_.reset();
  return false;
}

DosError LinuxDirectory::FindFirst(std::string_view mask, SearchRecord& record) {
  if (!IsValidMask(mask)) return DosError::kPathNotFound;
  if (const int error = OpenDirectory(); error != 0) return ReadFailed(error);
  mask_ = DosMask(mask);
  index_all_ = false;
  match_inodes_.Clear();
  inodes_in_entries_ = EntriesCarryTheirInodes();
  if (struct stat directory {}; fstat(dirfd(directory_.get()), &directory) == 0) {
    const std::size_t entries = EntriesAtMost(directory);
    names_.Reserve(std::min(entries * 2, kMostIndexRoom));
    if (inodes_in_entries_) match_inodes_.Reserve(std::min(entries, kMostMatchRoom));
  }
  return FindNext(record);
}

DosError LinuxDirectory::FindNext(SearchRecord& record) {
  if (ReadToNextMatch(record)) return DosError::kNone;
  return read_error_ != 0 ? DosErrorFromErrno(read_error_) : DosError::kNoMoreFiles;
}

std::optional<std::uint64_t> LinuxDirectory::InodeWhenRead(std::string_view name) const {
  return match_inodes_.Find(name);
}

int LinuxDirectory::IndexOtherExtensions() {
  index_all_ = true;
  const std::unique_ptr<DIR, DirectoryCloser> directory(calls_.opendir("."));
  if (!directory) {
    ReadFailed(errno);
    return read_error_;
  }
  for (errno = 0; const dirent* entry = calls_.readdir(directory.get()); errno = 0) {
    const std::optional<DosNameFields> name = ParseDosName(entry->d_name);
    if (name && !mask_.ExtensionMatches(*name)) names_.Add(*name);
  }
  if (errno != 0) ReadFailed(errno);
  return read_error_;
}

int LinuxDirectory::ReadToTheEnd() {
  // A read that failed once leaves the index in doubt for the whole run,
  // even if a read afresh would get through.
  if (read_error_ != 0 || read_) return read_error_;
  if (!directory_) {
    if (const int error = OpenDirectory(); error != 0) {
      ReadFailed(error);
      return error;
    }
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
    Attempt(record, *old_fields, *new_fields);
  }
  return record.code();
}

void LinuxDirectory::Attempt(RenameRecord& record, const DosNameFields& old_fields,
                             const DosNameFields& new_fields) {
  // A name can be checked only against the whole directory.
  if (const int error = ReadToTheEnd(); error != 0) {
    return Refuse(record, Refusal::kSystem, error);
  }
  if (!index_all_ && (!mask_.ExtensionMatches(old_fields) || !mask_.ExtensionMatches(new_fields))) {
    if (const int error = IndexOtherExtensions(); error != 0) {
      return Refuse(record, Refusal::kSystem, error);
    }
  }
  // The new name is noted before the rename, as one walk of the index both
  // checks and notes it, and taken back if the rename is refused.
  if (const std::optional<Text<12>> holder = names_.AddUnlessTaken(new_fields)) {
    record.holder = *holder;
    return Refuse(record, Refusal::kTaken);
  }
  RenameWithoutReplacing(record);
  names_.Remove(record.renamed() ? old_fields : new_fields);
}

void LinuxDirectory::RenameWithoutReplacing(RenameRecord& record) {
  const int made = calls_.rename_no_replace(record.old_name.c_str(), record.new_name.c_str());
  if (made >= 0) {
    record.caution = static_cast<Caution>(made);
    return;
  }
  const int error = errno;
  if (LacksNoReplace(error)) return RenameByLink(record);
  RefuseForErrno(record, error);
}

// Where the file system cannot refuse to replace, each step that makes the
// new name fails if the name is taken, and the old name is only ever taken
// away whole, so that another program's save over it (an editor writes a
// temporary file and renames it there) is seen and kept.
void LinuxDirectory::RenameByLink(RenameRecord& record) {
  struct stat entry {};
  if (lstat(record.old_name.c_str(), &entry) != 0) {
    return Refuse(record, Refusal::kSystem, errno);
  }
  if (S_ISDIR(entry.st_mode)) return MoveDirectory(record);
  MoveByLink(record);
}

// A directory cannot be linked. It moves onto an empty directory made under
// the new name, which mkdir makes only while the name is free: a rename
// replaces nothing but an empty directory, and refuses one that another
// program has put something into since, which then stays with its content.
void LinuxDirectory::MoveDirectory(RenameRecord& record) {
  const char* new_name = record.new_name.c_str();
  if (calls_.mkdir(new_name, S_IRWXU) != 0) return RefuseForErrno(record, errno);
  if (calls_.rename(record.old_name.c_str(), new_name) == 0) return;
  const int error = errno;
  rmdir(new_name);
  RefuseForErrno(record, error == ENOTEMPTY ? EEXIST : error);
}

// A file, a symbolic link (link does not follow it) or any other entry gets
// its new name by a link, then loses its old one.
void LinuxDirectory::MoveByLink(RenameRecord& record) {
  const std::string& old_name = record.old_name;
  const std::string& new_name = record.new_name;
  if (calls_.link(old_name.c_str(), new_name.c_str()) != 0) return RefuseForErrno(record, errno);
  // What was linked is the entry, whatever the old name holds from now on.
  struct stat linked {};
  if (lstat(new_name.c_str(), &linked) != 0) return Refuse(record, Refusal::kSystem, errno);
  const int error = RemoveName(old_name, linked);
  if (error == 0) return;
  // The entry keeps its old name alone, the new one taken away as carefully.
  RemoveName(new_name, linked);
  Refuse(record, Refusal::kSystem, error);
}

// `name` first moves in one step to a private name, taking along whatever
// another program may have saved under it until then. Only there is it
// checked to be `file` with another name left, and removed; anything else
// goes back under its name by a link, which never replaces the next save,
// if any: that one wins, and the earlier stays under the private name.
int LinuxDirectory::RemoveName(const std::string& name, const struct stat& file) {
  std::string hidden;
  if (const int error = MakePrivateName(hidden); error != 0) return error;
  if (calls_.rename(name.c_str(), hidden.c_str()) != 0) {
    const int error = errno;
    calls_.unlink(hidden.c_str());
    return error == ENOENT ? 0 : error;  // someone else took it away already
  }
  struct stat moved {};
  const bool removable =
      lstat(hidden.c_str(), &moved) == 0 && SameFile(moved, file) && moved.st_nlink > 1;
  if (!removable) {
    if (calls_.link(hidden.c_str(), name.c_str()) != 0) {
      const int error = errno;
      notes_.push_back("tarvine: another program's save of " + name + " is kept as " + hidden +
                       ": " +
                       (error == EEXIST ? "it was saved again meanwhile" : std::strerror(error)));
      return 0;
    }
  }
  if (calls_.unlink(hidden.c_str()) != 0) {
    notes_.push_back("tarvine: cannot remove " + hidden +
                     ", another name of a file in the directory: " + std::strerror(errno));
  }
  return 0;
}

int LinuxDirectory::MakePrivateName(std::string& name) {
  // A dotfile, made only where no entry has the name (an earlier run's
  // leftover included), so that the rename onto it replaces only it.
  for (;;) {
    name = ".tarvine-" + std::to_string(getpid()) + "-" + std::to_string(++private_names_);
    const int made = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (made >= 0) {
      close(made);
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
}

}  // namespace tarvine
