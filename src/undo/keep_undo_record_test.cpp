// SPDX-License-Identifier: MIT
#include "undo/keep_undo_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "directory/linux_directory.h"
#include "testing/temporary_directory.h"
#include "testing/undo_records.h"
#include "undo/undo.h"
#include "undo/undo_store.h"

namespace tarvine {
namespace {

namespace fs = std::filesystem;

TEST(UndoRecordOfRenamesTest, RecordsOnlyTheRenamesThatCanHappen) {
  const std::vector<AcceptedRename> renames = {
      {"A.TXT", "XA.TXT"},
      {"DATA.TXT", "DATAV1.0.TXT"},  // two full stops: always refused
      {"GONE.TXT", "XGONE.TXT"},
      {"B", "BX"},
  };
  const IdentityFn identity = [](std::string_view name) -> std::optional<FileIdentity> {
    if (name == "GONE.TXT") return std::nullopt;
    return FileIdentity{7, name.size()};
  };
  const UndoRecord record =
      UndoRecordOfRenames(renames, {7, 1, 4096, 9, 8, 3}, "/d", IdentityRule::kInode, 42, identity);
  EXPECT_EQ(testing::MakeUndoRecord({7, 1, 0, 0, 8, 3}, "/d",
                                    {testing::MakeUndoEntry("A.TXT", "XA.TXT", {7, 5}),
                                     testing::MakeUndoEntry("B", "BX", {7, 1})},
                                    IdentityRule::kInode, 42),
            record);
}

// From the environment's folder to the current directory, as the command
// will do it.
class KeepUndoRecordTest : public testing::TemporaryDirectoryTest {
 protected:
  KeepUndoRecordTest() {
    if (const char* value = std::getenv("XDG_STATE_HOME")) saved_ = value;
    state_ = fs::current_path().string() + "-state";
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
  }
  ~KeepUndoRecordTest() override {
    if (saved_) {
      setenv("XDG_STATE_HOME", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_STATE_HOME");
    }
    fs::remove_all(state_);
  }

  std::optional<std::string> saved_;
  std::string state_;
};

TEST_F(KeepUndoRecordTest, ARunKeptInTheStateFolderIsTakenBackHere) {
  MakeFile("A.TXT");
  UndoRecordKeeper keeper;
  ASSERT_EQ(std::nullopt, keeper.Keep({{"A.TXT", "XA.TXT"}}, LinuxDirectory()));
  EXPECT_TRUE(fs::is_directory(state_ + "/tarvine"));
  fs::rename("A.TXT", "XA.TXT");

  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry would be renamed back; nothing was renamed (dry run).\n",
            TakeBackLatestRun(DryUndoHere).out);
  const UndoResult result = TakeBackLatestRun(RealUndoHere);
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back.\n", result.out);
  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(std::set<std::string>{"A.TXT"}, Listing());
}

// Where a search reads each match's inode, the record holds the file each
// name held as a lookup sees it, as undo will look at it; a name the search
// did not find is no entry of the record. Once the run has ended, the
// record says what became of each entry.
TEST_F(KeepUndoRecordTest, TheRecordHoldsTheFilesTheNamesHeldAndThenWhatBecameOfThem) {
  MakeFile("A.TXT");
  MakeFile("B.TXT");
  fs::create_directory("SUB");
  fs::create_symlink("A.TXT", "LINK");
  LinuxDirectory directory;
  SearchRecord match;
  for (DosError e = directory.FindFirst("*.*", match); e == DosError::kNone;
       e = directory.FindNext(match)) {
  }
  const std::vector<AcceptedRename> renames = {
      {"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}, {"LINK", "XLINK"}, {"SUB", "XSUB"}, {"GONE", "X"}};
  const std::uint64_t before = RecordTimeNow();
  UndoRecordKeeper keeper;
  ASSERT_EQ(std::nullopt, keeper.Keep(renames, directory));

  const FileSystemFacts file_system = FileSystemHere();
  const FileIdentity here = *CurrentDirectory(file_system).file;
  const RecordFolder records(state_ + "/tarvine");
  const FoundRecord kept =
      records.FindLatestNotUndone(file_system.rule, here, fs::current_path().string());
  ASSERT_EQ(FoundRecord::Outcome::kFound, kept.outcome);
  EXPECT_EQ(here, kept.record.directory);
  ASSERT_EQ(4u, kept.record.entries.size());
  EXPECT_LE(before, kept.record.written);
  for (const UndoEntry& entry : kept.record.entries) {
    // Its device, inode and birth: all that tells a file where inode
    // numbers are kept, and births too.
    const FileIdentity now = *LookUp(entry.old_name.view()).file;
    EXPECT_EQ((FileIdentity{.device = now.device, .inode = now.inode, .born = now.born}),
              entry.file)
        << entry.old_name.view();
    EXPECT_EQ(Outcome::kPlanned, entry.outcome);
  }

  directory.ExpectRenames(renames.size());
  for (const AcceptedRename& rename : renames) (void)directory.Rename(rename.old_name, rename.new_name);
  fs::rename("XB.TXT", "B.TXT");
  ASSERT_EQ(DosError::kAccessDenied, directory.Rename("B.TXT", "XA.TXT"));
  std::vector<RenameRecord> made = directory.renames();
  made.erase(made.begin() + 1);  // B.TXT asked for once, and refused
  ASSERT_EQ(std::nullopt, keeper.Finish(made));
  const FoundRecord finished =
      records.FindLatestNotUndone(file_system.rule, here, fs::current_path().string());
  ASSERT_EQ(FoundRecord::Outcome::kFound, finished.outcome);
  const std::vector<Outcome> outcomes = {Outcome::kRenamed, Outcome::kRefused, Outcome::kRenamed,
                                         Outcome::kRenamed};
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    EXPECT_EQ(outcomes[i], finished.record.entries[i].outcome) << "entry " << i;
  }
}

TEST_F(KeepUndoRecordTest, SaysWhyWhenNoRecordCanBeKept) {
  MakeFile("A.TXT");
  MakeFile("../" + fs::path(state_).filename().string());  // a file where the folder goes
  const std::optional<std::string> reason =
      UndoRecordKeeper().Keep({{"A.TXT", "XA.TXT"}}, LinuxDirectory());
  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ("cannot create " + state_ + "/tarvine: Not a directory", *reason);
}

}  // namespace
}  // namespace tarvine
