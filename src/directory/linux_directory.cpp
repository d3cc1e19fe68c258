// SPDX-License-Identifier: MIT
#include "directory/linux_directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>

#include "base/limits.h"
#include "directory/dos_names.h"
#include "directory/errno_to_dos.h"
#include "directory/file_system_kind.h"

namespace tarvine {
namespace {

// Whether the current directory's file system gives in each entry it reads
// the inode lstat(2) gives for its name, as these do for every entry but a
// mount point.
bool EntriesCarryTheirInodes() {
  struct statfs file_system {};
  return statfs(".", &file_system) == 0 &&
         KindOf(file_system) == FileSystemKind::kInodesInEntries;
}

// At most as many entries as a directory's size tells: it grows by 16 bytes
// or more with each entry on ext4 and tmpfs. Where it grows by less, an
// index made to that size grows as it is filled.
std::size_t EntriesAtMost(const struct stat& directory) {
  constexpr std::size_t kFewestBytesPerEntry = 16;
  return static_cast<std::size_t>(std::max<off_t>(directory.st_size, 0)) / kFewestBytesPerEntry;
}

}  // namespace

DosError LinuxDirectory::ReadFailed(int error) {
  if (read_error_ == 0) read_error_ = error;
  return DosErrorFromErrno(error);
}

int LinuxDirectory::OpenDirectory() {
  names_.Clear();
  unlisted_names_ = 0;
  read_to_end_ = false;
  DIR* const opened = reads_.opendir(".");
  const int error = errno;  // before the old stream's closedir
  directory_.reset(opened);
  return opened != nullptr ? 0 : error;
}

LinuxDirectory::NameKind LinuxDirectory::Classify(std::string_view name,
                                                  DosNameFields& fields) const {
  const std::optional<DosNameFields> parsed = ParseDosName(name);
  if (!parsed) return NameKind::kNoDosName;
  if (!index_all_ && !mask_.ExtensionMatches(*parsed)) return NameKind::kOtherExtension;
  fields = *parsed;
  return NameKind::kIndexed;
}

bool LinuxDirectory::ReadToNextMatch(SearchRecord& record) {
  if (!directory_) return false;
  // readdir tells its end from an error only by errno.
  for (errno = 0; const dirent* entry = reads_.readdir(directory_.get()); errno = 0) {
    const std::string_view raw(entry->d_name);
    DosNameFields name{};
    const NameKind kind = Classify(raw, name);
    if (kind == NameKind::kOtherExtension) continue;
    if (kind == NameKind::kNoDosName) {
      if (raw[0] != '.') ++unlisted_names_;
      continue;
    }
    if (mask_.Matches(name) &&
        std::find(passed_over_.begin(), passed_over_.end(), raw) == passed_over_.end()) {
      names_.AddMatch(name, entry->d_ino);
      record.name = raw;
      return true;
    }
    names_.Add(name);
  }
  if (errno != 0) ReadFailed(errno);
  read_to_end_ = read_error_ == 0;
  directory_.reset();
  return false;
}

DosError LinuxDirectory::FindFirst(std::string_view mask, SearchRecord& record) {
  if (!IsValidMask(mask)) return DosError::kPathNotFound;
  if (const int error = OpenDirectory(); error != 0) return ReadFailed(error);
  mask_ = DosMask(mask);
  index_all_ = false;
  inodes_in_entries_ = EntriesCarryTheirInodes();
  // Capacity for every entry the directory's size tells of, up to the match
  // past the most a run renames, where its search stops: a small directory
  // keeps a small index, and the matches of a run are not moved again and
  // again as they are read.
  if (struct stat directory {}; fstat(dirfd(directory_.get()), &directory) == 0) {
    names_.Reserve(std::min(EntriesAtMost(directory), static_cast<std::size_t>(kMaxNames) + 1));
  }
  return FindNext(record);
}

DosError LinuxDirectory::FindNext(SearchRecord& record) {
  if (ReadToNextMatch(record)) return DosError::kNone;
  return read_error_ != 0 ? DosErrorFromErrno(read_error_) : DosError::kNoMoreFiles;
}

bool LinuxDirectory::HasEntry(std::string_view name) const {
  struct stat status {};
  return lstat(std::string(name).c_str(), &status) == 0;
}

std::optional<std::uint64_t> LinuxDirectory::InodeWhenRead(std::string_view name) const {
  const std::optional<DosNameFields> fields = ParseDosName(name);
  if (!fields) return std::nullopt;
  return names_.MatchInode(*fields);
}

int LinuxDirectory::IndexOtherExtensions() {
  index_all_ = true;
  const DirectoryStream directory(reads_.opendir("."));
  if (!directory) {
    ReadFailed(errno);
    return read_error_;
  }
  for (errno = 0; const dirent* entry = reads_.readdir(directory.get()); errno = 0) {
    const std::optional<DosNameFields> name = ParseDosName(entry->d_name);
    if (name && !mask_.ExtensionMatches(*name)) names_.Add(*name);
  }
  if (errno != 0) ReadFailed(errno);
  return read_error_;
}

int LinuxDirectory::ReadToTheEnd() {
  // A read that failed once leaves the index in doubt for the whole run,
  // even if a read afresh would get through.
  if (read_error_ != 0 || read_to_end_) return read_error_;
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
    record.Refuse(Refusal::kSystem, {ENOENT});
  } else if (!new_fields) {
    record.Refuse(Refusal::kInvalidName);
  } else {
    Attempt(record, *old_fields, *new_fields);
  }
  return record.code();
}

bool LinuxDirectory::NeedsOtherExtensions(const DosNameFields& name) const {
  return !index_all_ && !mask_.ExtensionMatches(name);
}

DosError LinuxDirectory::PrepareRenames(const std::vector<AcceptedRename>& renames) {
  ExpectRenames(renames.size());
  if (ReadToTheEnd() != 0) return DosErrorFromErrno(read_error_);
  // The old names are matches of the search, whose extensions it indexed.
  const bool other_extensions =
      std::any_of(renames.begin(), renames.end(), [this](const AcceptedRename& rename) {
        const std::optional<DosNameFields> new_name = ParseDosName(rename.new_name.view());
        return new_name && NeedsOtherExtensions(*new_name);
      });
  if (other_extensions && IndexOtherExtensions() != 0) return DosErrorFromErrno(read_error_);
  return DosError::kNone;
}

void LinuxDirectory::Attempt(RenameRecord& record, const DosNameFields& old_fields,
                             const DosNameFields& new_fields) {
  // A name can be checked only against the whole directory: read here for
  // a caller that did not prepare the renames.
  if (const int error = ReadToTheEnd(); error != 0) {
    return record.Refuse(Refusal::kSystem, {error});
  }
  // An old name needs none: its own entry is never in the way.
  if (NeedsOtherExtensions(new_fields)) {
    if (const int error = IndexOtherExtensions(); error != 0) {
      return record.Refuse(Refusal::kSystem, {error});
    }
  }
  // The new name is noted before the rename, as one walk of the index both
  // checks and notes it, and taken back if the rename is refused.
  if (const std::optional<Text<12>> taken_by = names_.AddUnlessTaken(new_fields)) {
    record.taken_by = *taken_by;
    return record.Refuse(Refusal::kTaken);
  }
  maker_->Make(record);
  names_.Remove(record.renamed() ? old_fields : new_fields);
}

}  // namespace tarvine
