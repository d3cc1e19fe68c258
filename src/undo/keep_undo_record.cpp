// SPDX-License-Identifier: MIT
#include "undo/keep_undo_record.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "directory/dos_names.h"
#include "undo/record_files.h"
#include "undo/record_folder_entry.h"

namespace tarvine {
namespace {

// The device and inode alone, for a file system whose births tell nothing
// of a file: those a name of the current directory, whose device is
// `device`, held when `directory` last read it to its end, or a lookup's
// where the search took no inodes with its matches (the file system does
// not keep them in its entries, or no search has been read to its end).
IdentityFn InodeAsRead(const RunDirectory& directory, std::uint64_t device) {
  return [&directory, device](std::string_view name) -> std::optional<FileIdentity> {
    if (directory.knows_match_inodes()) {
      const std::optional<std::uint64_t> inode = directory.InodeWhenRead(name);
      if (!inode) return std::nullopt;
      return FileIdentity{.device = device, .inode = *inode};
    }
    const std::optional<FileIdentity> file = LookUp(name).file;
    if (!file) return std::nullopt;
    return FileIdentity{.device = file->device, .inode = file->inode};
  };
}

// Device, inode and birth, as a lookup of each name tells them: all that
// tells a file where inode numbers are kept, and births too.
std::optional<FileIdentity> InodeAndBirth(std::string_view name) {
  const std::optional<FileIdentity> file = LookUp(name).file;
  if (!file) return std::nullopt;
  return FileIdentity{.device = file->device, .inode = file->inode, .born = file->born};
}

}  // namespace

UndoRecord UndoRecordOfRenames(const std::vector<AcceptedRename>& renames,
                               const FileIdentity& directory, std::string path,
                               IdentityRule rule, std::uint64_t written,
                               const IdentityFn& identity) {
  UndoRecord record;
  record.directory = {.device = directory.device,
                      .inode = directory.inode,
                      .born = directory.born,
                      .file_system = directory.file_system};
  record.directory_path = std::move(path);
  record.rule = rule;
  record.written = written;
  record.entries.reserve(renames.size());
  for (const AcceptedRename& rename : renames) {
    // A record with any other name could not be read back.
    assert(IsDosName(rename.old_name));
    if (!IsDosName(rename.new_name)) continue;
    if (const std::optional<FileIdentity> file = identity(rename.old_name)) {
      record.entries.push_back({rename.old_name, rename.new_name, *file});
    }
  }
  return record;
}

std::optional<std::string> UndoRecordKeeper::Keep(const std::vector<AcceptedRename>& renames,
                                                  const RunDirectory& directory) {
  const std::optional<std::string> folder = UndoFolderFromEnvironment();
  if (!folder) return std::string("no folder for it (") + UndoFolderVariable() + " is not set)";
  const DirectoryHere here = LookAtTheDirectoryHere();
  if (here.error.failed()) {
    return "cannot name the current directory: " + here.error.text();
  }
  const FileSystemFacts& file_system = here.file_system;
  // Where inode numbers are made up at each mount, only a lookup of each
  // name tells what the file system keeps of it, and only a lookup tells a
  // file's birth; where births tell nothing, the search's inodes serve.
  IdentityFn identity = InodeAsRead(directory, here.identity.device);
  if (file_system.rule == IdentityRule::kKeptFacts) {
    identity = [](std::string_view name) { return LookUp(name).file; };
  } else if (file_system.births_kept) {
    identity = InodeAndBirth;
  }
  UndoStore store(*folder);
  UndoRecord record = UndoRecordOfRenames(renames, here.identity, here.path, file_system.rule,
                                          file_system.births_kept ? RecordTimeNow() : 0, identity);
  if (std::optional<std::string> failure = store.Keep(record, name_)) return failure;
  store_ = std::move(store);
  record_ = std::move(record);
  return std::nullopt;
}

std::optional<std::string> UndoRecordKeeper::Finish(const std::vector<RenameRecord>& made) {
  if (!store_) return std::nullopt;
  // Undo takes a planned entry back exactly as a renamed one: a record
  // whose every rename was made, of files told by inode, says all it needs.
  const bool any_refused = std::any_of(made.begin(), made.end(),
                                       [](const RenameRecord& rename) { return !rename.renamed(); });
  if (!any_refused && record_.rule == IdentityRule::kInode) return std::nullopt;
  // Each old name is asked for once in a run.
  std::unordered_map<std::string_view, bool> renamed;
  renamed.reserve(made.size());
  for (const RenameRecord& rename : made) renamed.emplace(rename.old_name, rename.renamed());
  for (UndoEntry& entry : record_.entries) {
    const auto found = renamed.find(entry.old_name.view());
    // A run stopped by a signal never asked for the rest: they stay as
    // planned, and read as not renamed.
    if (found == renamed.end()) continue;
    entry.outcome = found->second ? Outcome::kRenamed : Outcome::kRefused;
    // Where files are told by what is kept of them, a file system may change
    // that as it renames (fusefat stamps the file with the time): undo is to
    // find the file as the run left it.
    if (entry.outcome == Outcome::kRenamed && record_.rule == IdentityRule::kKeptFacts) {
      const std::optional<FileIdentity> now = LookUp(entry.new_name.view()).file;
      if (now && StillTheFileRenamed(*now, entry.file, record_.rule, record_.written)) {
        entry.file = *now;
      }
    }
  }
  return store_->Rewrite(name_, record_);
}

void PassOverTheRecordFolder(RunDirectory& directory) {
  const std::optional<std::string> folder = UndoFolderFromEnvironment();
  const Lookup here = LookUp(".");
  if (!folder || !here.file) return;
  PassOverFoldersOn(*folder, *here.file, directory);
  PassOverFoldersOn(Resolved(*folder), *here.file, directory);
}

}  // namespace tarvine
