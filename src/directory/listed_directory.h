// SPDX-License-Identifier: MIT
// The DOS file services on the current directory, whichever system lists
// it. Only entries with valid 8.3 names exist for the program; "." and ".."
// never do. A search reads the directory once, in the system's order, as
// far as its next match each time, so a run that stops early reads no
// further. Rename refuses a new name that any entry has ignoring case,
// checked against an index of the directory's names kept current after
// each rename, and makes the rename through the directory's rename maker,
// which never replaces a name another program has created in the meantime
// and which for a dry run only judges it. Every rename is recorded with
// what became of it.
//
// Each system's side lists the entries (with the short name a Windows
// entry also answers to); the rules are all here.
#ifndef TARVINE_DIRECTORY_LISTED_DIRECTORY_H_
#define TARVINE_DIRECTORY_LISTED_DIRECTORY_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "directory/directory_names.h"
#include "directory/dos_names.h"
#include "directory/rename_maker.h"
#include "directory/rename_record.h"
#include "directory/run_directory.h"
#include "directory/system_error.h"

namespace tarvine {

class ListedDirectory : public RunDirectory {
 public:
  explicit ListedDirectory(std::unique_ptr<RenameMaker> maker) : maker_(std::move(maker)) {}

  DosError FindFirst(std::string_view mask, SearchRecord& record) override;
  DosError FindNext(SearchRecord& record) override;
  DosError Rename(std::string_view old_name, std::string_view new_name) override;

  void PassOver(std::string name) override { passed_over_.push_back(std::move(name)); }
  // Reads the rest of the directory, and where a rename goes to an
  // extension the mask does not match, the names the search passed over for
  // theirs. The list of records gets the capacity for the renames too.
  DosError PrepareRenames(const std::vector<AcceptedRename>& renames) override;
  // Gives the list of records the capacity for `count` renames to come, so
  // that thousands of them are not moved again and again as it grows.
  void ExpectRenames(std::size_t count) { renames_.reserve(renames_.size() + count); }
  const std::vector<RenameRecord>& renames() const override { return renames_; }
  SystemError read_error() const override { return {read_error_}; }
  int unlisted_names() const override { return unlisted_names_; }
  bool knows_match_inodes() const override { return ids_in_entries_ && read_to_end_; }
  std::optional<std::uint64_t> InodeWhenRead(std::string_view name) const override;

 protected:
  // One entry as the system lists it, good until the next is read.
  struct ListedEntry {
    std::string_view name;
    // The other name the entry answers to, where the system gives it one
    // (the short name of a Windows entry whose long name is no 8.3 name),
    // or empty.
    std::string_view short_name;
    std::uint64_t id = 0;  // the number its file system knows the file by
  };

  // Starts listing the current directory afresh, ending a listing under
  // way: 0, or the system's error number.
  virtual int OpenListing() = 0;
  // The next entry of the open listing; false at its end, with `error` 0,
  // or where the listing failed, with its error number.
  virtual bool NextEntry(ListedEntry& entry, int& error) = 0;
  virtual void CloseListing() = 0;
  // At most how many entries the open listing holds, as far as the system
  // tells it cheaply; 0 where it does not.
  virtual std::size_t EntriesAtMost() const = 0;
  // Whether the id of each entry listed is the number its file system
  // knows the file by, as a lookup of its name would give it.
  virtual bool EntriesCarryTheirIds() const = 0;
  // The system's error number for a name that no entry has.
  virtual int NoSuchEntry() const = 0;
  // Whether the system lets an entry have the valid 8.3 name `name`.
  virtual bool AllowsName(std::string_view name) const = 0;

 private:
  // Keeps the first read error of the run; its DOS code.
  DosError ReadFailed(int error);
  // Starts reading the directory afresh; an error number, or 0.
  int OpenDirectory();
  // What a search makes of a name.
  enum class NameKind : std::uint8_t { kNoDosName, kOtherExtension, kIndexed };
  // Whether `name` is no 8.3 name, one whose extension keeps it out of the
  // index, or one the index holds, whose fields are then put in `fields`.
  NameKind Classify(std::string_view name, DosNameFields& fields) const;
  // An entry's short name, where it differs from its long one, is taken as
  // any name is, though no search lists it.
  void NoteShortName(const ListedEntry& entry);
  // Reads on to the next entry that matches, noting in the index on the way
  // every valid name it is to hold; false at the end, or on an error.
  bool ReadToNextMatch(SearchRecord& record);
  // Reads the rest of the directory, if a search has not; an error number,
  // or 0.
  int ReadToTheEnd();
  // Adds to the index the names a search passed over for their extension,
  // read afresh; an error number, or 0. The index holds every other name
  // already, as the renames so far have left it, which in a dry run the
  // directory does not show.
  int IndexOtherExtensions();
  // Whether a rename to `name` needs the names of every extension.
  bool NeedsOtherExtensions(const DosNameFields& name) const;
  void Attempt(RenameRecord& record, const DosNameFields& old_fields,
               const DosNameFields& new_fields);

  std::unique_ptr<RenameMaker> maker_;
  bool listing_open_ = false;  // while a search's read is under way
  bool read_to_end_ = false;
  // The system's number, made a SystemError where it is handed on.
  int read_error_ = 0;
  int unlisted_names_ = 0;
  std::vector<std::string> passed_over_;
  DirectoryNames names_;
  // A rename keeps its entry's extension, so only names whose extension
  // the mask matches can ever be in its way: a search indexes those alone,
  // until a rename goes from or to another extension. Without a search, the
  // index holds every name.
  bool index_all_ = true;
  bool ids_in_entries_ = false;
  DosMask mask_{""};
  std::vector<RenameRecord> renames_;
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_LISTED_DIRECTORY_H_
