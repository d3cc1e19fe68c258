// SPDX-License-Identifier: MIT
#include "directory/listed_directory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/dos_name_helpers.h"

namespace tarvine {
namespace {

// Renames every entry it is asked to, and says which.
class LoggedRenames : public RenameMaker {
 public:
  explicit LoggedRenames(std::vector<std::string>& log) : log_(log) {}
  void Make(RenameRecord& record) override {
    // The record is left as it came, with refusal kNone, so renamed() holds and Attempt then takes
    // the old name out of the index.
    log_.push_back(record.old_name + " " + record.new_name);
  }

 private:
  // Belongs to the test, which must keep it alive as long as the directory that owns this maker.
  std::vector<std::string>& log_;
};

struct Entry {
  std::string name;
  std::string short_name;
};

// A system that lists `entries` in their order, each with its short name,
// and keeps DEVICE.TXT for a device.
class ListedEntries : public ListedDirectory {
 public:
  ListedEntries(std::vector<Entry> entries, std::vector<std::string>& log)
      : ListedDirectory(std::make_unique<LoggedRenames>(log)), entries_(std::move(entries)) {}

  bool HasEntry(std::string_view) const override { return false; }

 protected:
  // Back to the first entry, as a rename to another extension makes IndexOtherExtensions list the
  // same entries a second time.
  int OpenListing() override {
    next_ = 0;
    return 0;
  }
  // The views put in `entry` point into entries_, which does not change after construction. next_
  // has moved on by the time it is used as the id, so the first entry gets id 1.
  bool NextEntry(ListedEntry& entry, int& error) override {
    error = 0;
    if (next_ == entries_.size()) return false;
    const Entry& listed = entries_[next_++];
    entry = {.name = listed.name, .short_name = listed.short_name, .id = next_};
    return true;
  }
  void CloseListing() override {}
  // Zero stands for a count the system does not tell, so FindFirst reserves no room in the index
  // ahead of the read.
  std::size_t EntriesAtMost() const override { return 0; }
  bool EntriesCarryTheirIds() const override { return false; }
  int NoSuchEntry() const override { return 2; }
  bool AllowsName(std::string_view name) const override { return name != "DEVICE.TXT"; }

 private:
  std::vector<Entry> entries_;
  std::size_t next_ = 0;
};

// Each case searches first, which sets the mask and leaves other extensions out of the index, then
// renames its one match to a short name. With mask *.TXT, HOLIDA~1.JPE is not indexed by the
// search, so the rename has to list the directory again to find it taken.
TEST(ListedDirectoryTest, AnEntrysShortNameIsTakenThoughNeverListed) {
  const std::vector<Entry> entries = {
      {"A.TXT", ""},
      {"B.JPE", ""},
      {"holiday picture.jpeg", "HOLIDA~1.JPE"},
      {"notes for today.txt", "NOTESF~1.TXT"},
  };
  const struct {
    const char* mask;
    const char* old_name;
    const char* new_name;
  } cases[] = {
      {"*.TXT", "A.TXT", "notesf~1.txt"},  // indexed as the search reads it
      {"*.TXT", "A.TXT", "HOLIDA~1.JPE"},  // read afresh for another extension
      {"*.JPE", "B.JPE", "HOLIDA~1.JPE"},
      {"*.JPE", "B.JPE", "NOTESF~1.TXT"},
  };
  // A fresh directory for each case, since the index, the mask and the records outlast a rename.
  for (const auto& c : cases) {
    std::vector<std::string> renamed;
    ListedEntries files(entries, renamed);
    EXPECT_EQ(std::vector<std::string>{c.old_name}, testing::FoundNames(files, c.mask))
        << "case " << c.new_name;
    // kTaken has no DOS code of its own: RenameRecord::code() turns it into kAccessDenied, so the
    // refusal is checked as well.
    EXPECT_EQ(DosError::kAccessDenied, files.Rename(c.old_name, c.new_name))
        << "case " << c.new_name;
    EXPECT_EQ(Refusal::kTaken, files.renames().back().refusal) << "case " << c.new_name;
    EXPECT_TRUE(EqualIgnoringCase(c.new_name, files.renames().back().taken_by.view()))
        << "case " << c.new_name;
    // AddUnlessTaken refuses before the maker is called, so nothing reaches the log.
    EXPECT_EQ(std::vector<std::string>{}, renamed) << "case " << c.new_name;
  }
}

TEST(ListedDirectoryTest, AShortNameThatIsTheLongOneIsNoSecondEntry) {
  std::vector<std::string> renamed;
  // No search runs here, so the first Rename reads the whole directory itself and indexes every
  // extension.
  ListedEntries files({{"Mixed.Txt", "MIXED.TXT"}, {"B.TXT", ""}}, renamed);
  EXPECT_EQ(DosError::kNone, files.Rename("Mixed.Txt", "C.TXT"));
  // The entry's one name is free once it has gone.
  EXPECT_EQ(DosError::kNone, files.Rename("B.TXT", "MIXED.TXT"));
  EXPECT_EQ((std::vector<std::string>{"Mixed.Txt C.TXT", "B.TXT MIXED.TXT"}), renamed);
}

TEST(ListedDirectoryTest, ANameTheSystemKeepsIsRefusedBeforeAnyRename) {
  std::vector<std::string> renamed;
  ListedEntries files({{"A.TXT", ""}}, renamed);
  // AllowsName is asked before Attempt, so this refusal neither reads the directory nor touches
  // the index.
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "DEVICE.TXT"));
  EXPECT_EQ(Refusal::kDeviceName, files.renames().back().refusal);
  // An old name that does not parse as an 8.3 name is refused with the number from NoSuchEntry(),
  // here 2.
  EXPECT_EQ(DosError::kFileNotFound, files.Rename("A LONG NAME.TXT", "B.TXT"));
  EXPECT_EQ(Refusal::kSystem, files.renames().back().refusal);
  EXPECT_EQ(2, files.renames().back().error.number);
  EXPECT_EQ(std::vector<std::string>{}, renamed);
  // The name refused stays free.
  EXPECT_EQ(DosError::kNone, files.Rename("A.TXT", "B.TXT"));
}

}  // namespace
}  // namespace tarvine
