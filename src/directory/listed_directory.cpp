// SPDX-License-Identifier: MIT
#include "directory/listed_directory.h"

#include <algorithm>
#include <string>

#include "base/limits.h"
#include "base/text.h"
#include "directory/dos_names.h"

namespace tarvine {

DosError ListedDirectory::ReadFailed(int error) {
  if (read_error_ == 0) read_error_ = error;
  return SystemError{error}.code();
}

int ListedDirectory::OpenDirectory() {
  names_.Clear();
  unlisted_names_ = 0;
  read_to_end_ = false;
  const int error = OpenListing();
  listing_open_ = error == 0;
  return error;
}

ListedDirectory::NameKind ListedDirectory::Classify(std::string_view name,
                                                    DosNameFields& fields) const {
  const std::optional<DosNameFields> parsed = ParseDosName(name);
  if (!parsed) return NameKind::kNoDosName;
  if (!index_all_ && !mask_.ExtensionMatches(*parsed)) return NameKind::kOtherExtension;
  fields = *parsed;
  return NameKind::kIndexed;
}

void ListedDirectory::NoteShortName(const ListedEntry& entry) {
  if (entry.short_name.empty() || EqualIgnoringCase(entry.short_name, entry.name)) return;
  DosNameFields name{};
  if (Classify(entry.short_name, name) == NameKind::kIndexed) names_.Add(name);
}

bool ListedDirectory::ReadToNextMatch(SearchRecord& record) {
  if (!listing_open_) return false;
  ListedEntry entry;
  int error = 0;
  while (NextEntry(entry, error)) {
    NoteShortName(entry);
    DosNameFields name{};
    const NameKind kind = Classify(entry.name, name);
    if (kind == NameKind::kOtherExtension) continue;
    if (kind == NameKind::kNoDosName) {
      if (!entry.name.starts_with('.')) ++unlisted_names_;
      continue;
    }
    if (mask_.Matches(name) &&
        std::find(passed_over_.begin(), passed_over_.end(), entry.name) == passed_over_.end()) {
      names_.AddMatch(name, entry.id);
      record.name = entry.name;
      return true;
    }
    names_.Add(name);
  }
  if (error != 0) ReadFailed(error);
  read_to_end_ = read_error_ == 0;
  CloseListing();
  listing_open_ = false;
  return false;
}

DosError ListedDirectory::FindFirst(std::string_view mask, SearchRecord& record) {
  if (!IsValidMask(mask)) return DosError::kPathNotFound;
  if (const int error = OpenDirectory(); error != 0) return ReadFailed(error);
  mask_ = DosMask(mask);
  index_all_ = false;
  ids_in_entries_ = EntriesCarryTheirIds();
  // Capacity for every entry the directory tells of, up to the match past
  // the most a run renames, where its search stops: a small directory keeps
  // a small index, and the matches of a run are not moved again and again
  // as they are read.
  names_.Reserve(std::min(EntriesAtMost(), static_cast<std::size_t>(kMaxNames) + 1));
  return FindNext(record);
}

DosError ListedDirectory::FindNext(SearchRecord& record) {
  if (ReadToNextMatch(record)) return DosError::kNone;
  return read_error_ != 0 ? SystemError{read_error_}.code() : DosError::kNoMoreFiles;
}

std::optional<std::uint64_t> ListedDirectory::InodeWhenRead(std::string_view name) const {
  const std::optional<DosNameFields> fields = ParseDosName(name);
  if (!fields) return std::nullopt;
  return names_.MatchInode(*fields);
}

int ListedDirectory::IndexOtherExtensions() {
  index_all_ = true;
  if (const int error = OpenListing(); error != 0) {
    ReadFailed(error);
    return read_error_;
  }
  ListedEntry entry;
  int error = 0;
  const auto index = [this](std::string_view name) {
    const std::optional<DosNameFields> fields = ParseDosName(name);
    if (fields && !mask_.ExtensionMatches(*fields)) names_.Add(*fields);
  };
  while (NextEntry(entry, error)) {
    index(entry.name);
    if (!EqualIgnoringCase(entry.short_name, entry.name)) index(entry.short_name);
  }
  CloseListing();
  if (error != 0) ReadFailed(error);
  return read_error_;
}

int ListedDirectory::ReadToTheEnd() {
  // A read that failed once leaves the index in doubt for the whole run,
  // even if a read afresh would get through.
  if (read_error_ != 0 || read_to_end_) return read_error_;
  if (!listing_open_) {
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

DosError ListedDirectory::Rename(std::string_view old_name, std::string_view new_name) {
  RenameRecord& record = renames_.emplace_back();
  record.old_name = old_name;
  record.new_name = new_name;
  const std::optional<DosNameFields> old_fields = ParseDosName(old_name);
  const std::optional<DosNameFields> new_fields = ParseDosName(new_name);
  if (!old_fields) {
    record.Refuse(Refusal::kSystem, {NoSuchEntry()});
  } else if (!new_fields) {
    record.Refuse(Refusal::kInvalidName);
  } else if (!AllowsName(new_name)) {
    record.Refuse(Refusal::kDeviceName);
  } else {
    Attempt(record, *old_fields, *new_fields);
  }
  return record.code();
}

bool ListedDirectory::NeedsOtherExtensions(const DosNameFields& name) const {
  return !index_all_ && !mask_.ExtensionMatches(name);
}

DosError ListedDirectory::PrepareRenames(const std::vector<AcceptedRename>& renames) {
  ExpectRenames(renames.size());
  if (ReadToTheEnd() != 0) return SystemError{read_error_}.code();
  // The old names are matches of the search, whose extensions it indexed.
  const bool other_extensions =
      std::any_of(renames.begin(), renames.end(), [this](const AcceptedRename& rename) {
        const std::optional<DosNameFields> new_name = ParseDosName(rename.new_name.view());
        return new_name && NeedsOtherExtensions(*new_name);
      });
  if (other_extensions && IndexOtherExtensions() != 0) return SystemError{read_error_}.code();
  return DosError::kNone;
}

void ListedDirectory::Attempt(RenameRecord& record, const DosNameFields& old_fields,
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
