// SPDX-License-Identifier: MIT
#include "command/keep_undo_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "command/undo.h"
#include "command/undo_store.h"
#include "testing/temporary_directory.h"

namespace tarvine {
namespace {

namespace fs = std::filesystem;

// Checks which renames an undo record takes in, and that a record kept in the state folder can be
// found again and used to take a run back. The first test works on made-up identities alone; the
// others use the fixture, which points XDG_STATE_HOME at a folder beside the current directory.
TEST(UndoRecordOfRenamesTest, RecordsOnlyTheRenamesThatCanHappen) {
  const std::vector<AcceptedRename> renames = {
      {"A.TXT", "XA.TXT"},
      {"DATA.TXT", "DATAV1.0.TXT"},  // two full stops: always refused
      {"GONE.TXT", "XGONE.TXT"},
      {"B", "BX"},
  };
  const IdentityFn identity = [](std::string_view name) -> std::optional<FileIdentity> {
    if (name == "GONE.TXT") return std::nullopt;
    // The length of the name serves as the inode, so the expected record shows which name was
    // looked up: A.TXT gives 5, where XA.TXT would give 6.
    return FileIdentity{7, name.size()};
  };
  const UndoRecord record = UndoRecordOfRenames(renames, {7, 1}, "/d", identity);
  EXPECT_EQ((UndoRecord{{7, 1}, "/d", false, {{"A.TXT", "XA.TXT", {7, 5}}, {"B", "BX", {7, 1}}}}),
            record);
}

// From the environment's folder to the current directory, as the command
// will do it.
class KeepUndoRecordTest : public testing::TemporaryDirectoryTest {
 protected:
  KeepUndoRecordTest() {
    if (const char* value = std::getenv("XDG_STATE_HOME")) saved_ = value;
    // A sibling of the current directory, so the state folder does not turn up among the entries
    // the tests list and search.
    state_ = fs::current_path().string() + "-state";
    setenv("XDG_STATE_HOME", state_.c_str(), 1);
  }
  // The environment belongs to the whole process, so it is put back for later tests. An empty
  // `saved_` means the variable was not set, and it is then removed rather than set to an empty
  // value.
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
  ASSERT_EQ(std::nullopt, KeepUndoRecord({{"A.TXT", "XA.TXT"}}, LinuxDirectory()));
  EXPECT_TRUE(fs::is_directory(state_ + "/tarvine"));
  // This must follow KeepUndoRecord, which looks for each file under its old name.
  fs::rename("A.TXT", "XA.TXT");

  // The dry run comes first and must leave both the files and the record as they are, or the real
  // undo below would have nothing to take back.
  LinuxDirectory dry(RenameMakerFor(true));
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry would be renamed back; nothing was renamed (dry run).\n",
            TakeBackLatestRun(dry, true).out);
  LinuxDirectory directory;
  const UndoResult result = TakeBackLatestRun(directory, false);
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back\n", result.out);
  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(std::set<std::string>{"A.TXT"}, Listing());
}

// Where a search reads each match's inode, the record holds the file each
// name held as lstat(2) sees it, as undo will look at it; a name the search
// did not find is no entry of the record.
TEST_F(KeepUndoRecordTest, ARecordMadeFromTheSearchHoldsTheFilesLstatSees) {
  MakeFile("A.TXT");
  MakeFile("B.TXT");
  fs::create_directory("SUB");
  fs::create_symlink("A.TXT", "LINK");
  LinuxDirectory directory;
  SearchRecord match;
  // The loop has no body: it only reads the search to its end, before which the directory offers
  // no inodes.
  for (DosError e = directory.FindFirst("*.*", match); e == DosError::kNone;
       e = directory.FindNext(match)) {
  }
  const std::vector<AcceptedRename> renames = {
      {"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}, {"LINK", "XLINK"}, {"SUB", "XSUB"}, {"GONE", "X"}};
  ASSERT_EQ(std::nullopt, KeepUndoRecord(renames, directory));

  const FileIdentity here = *LstatIdentity(".");
  const FoundRecord kept = UndoStore(state_ + "/tarvine").FindLatestNotUndone(here);
  ASSERT_EQ(FoundRecord::Outcome::kFound, kept.outcome);
  // The expected record is built with lstat(2) alone, so equality shows that the search gave the
  // same inodes, including the link's own and not that of A.TXT.
  EXPECT_EQ(UndoRecordOfRenames(renames, here, fs::current_path().string(), LstatIdentity),
            kept.record);
  // Five renames less GONE. Without this count, two records that were both empty would pass the
  // comparison.
  EXPECT_EQ(4u, kept.record.entries.size());
}

TEST_F(KeepUndoRecordTest, SaysWhyWhenNoRecordCanBeKept) {
  MakeFile("A.TXT");
  // This is the path in `state_`, now a plain file, so no folder can be created beneath it. The
  // destructor's remove_all clears it away as well.
  MakeFile("../" + fs::path(state_).filename().string());  // a file where the folder goes
  const std::optional<std::string> reason = KeepUndoRecord({{"A.TXT", "XA.TXT"}}, LinuxDirectory());
  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ("cannot create " + state_ + "/tarvine: Not a directory", *reason);
}

}  // namespace
}  // namespace tarvine
