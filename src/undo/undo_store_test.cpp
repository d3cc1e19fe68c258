// SPDX-License-Identifier: MIT
#include "undo/undo_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "testing/temporary_directory.h"
#include "testing/undo_records.h"

namespace tarvine {
namespace {

namespace fs = std::filesystem;

TEST(UndoFolderTest, FollowsTheStateHomeRules) {
  struct Case {
    const char* xdg_state_home;
    const char* home;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {"/state", "/home/ann", "/state/tarvine"},
      {nullptr, "/home/ann", "/home/ann/.local/state/tarvine"},
      {"", "/home/ann", "/home/ann/.local/state/tarvine"},
      {"relative/state", "/home/ann", "/home/ann/.local/state/tarvine"},
      {"/state", nullptr, "/state/tarvine"},
      {nullptr, nullptr, std::nullopt},
      {"", "", std::nullopt},
      {"relative", "home/ann", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.folder, UndoFolder(c.xdg_state_home, c.home))
        << "case " << (c.xdg_state_home ? c.xdg_state_home : "unset") << ", "
        << (c.home ? c.home : "unset");
  }
}

class UndoStoreTest : public testing::TemporaryDirectoryTest {
 protected:
  UndoStoreTest() : folder_((fs::current_path() / "state" / "tarvine").string()), store_(folder_) {}

  static UndoRecord RecordOf(FileIdentity directory, const std::string& first_old_name,
                             IdentityRule rule = IdentityRule::kInode) {
    return testing::MakeUndoRecord(
        directory, kPath, {testing::MakeUndoEntry(first_old_name.c_str(), "X.TXT", {1, 99})},
        rule);
  }
  static std::optional<std::string> Keep(const UndoStore& store, const UndoRecord& record) {
    std::string name;
    return store.Keep(record, name);
  }
  std::vector<std::string> RecordFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(folder_ + "/" + name) << content;
  }

  static constexpr const char* kPath = "/somewhere";
  static constexpr FileIdentity kHere{5, 10};
  static constexpr FileIdentity kThere{5, 11};
  std::string folder_;
  UndoStore store_;
};

TEST_F(UndoStoreTest, KeepsARecordWholeInAPrivateFolderItMakes) {
  const UndoRecord record = RecordOf(kHere, "A.TXT");
  ASSERT_EQ(std::nullopt, Keep(store_, record));

  struct stat folder {};
  ASSERT_EQ(0, stat(folder_.c_str(), &folder));
  EXPECT_EQ(0700u, folder.st_mode & 0777);
  const std::vector<std::string> files = RecordFiles();
  ASSERT_EQ(1u, files.size());  // no temporary file left beside it
  EXPECT_TRUE(files[0].ends_with("-5-10.undo")) << files[0];
  struct stat file {};
  ASSERT_EQ(0, stat((folder_ + "/" + files[0]).c_str(), &file));
  EXPECT_EQ(0600u, file.st_mode & 0777);

  const FoundRecord found = store_.FindLatestNotUndone(kHere, kPath);
  ASSERT_EQ(FoundRecord::Outcome::kFound, found.outcome) << found.detail;
  EXPECT_EQ(record, found.record);
  EXPECT_EQ(files[0], found.name);
}

TEST_F(UndoStoreTest, FindsTheNewestRunOfTheDirectoryNotYetUndone) {
  for (const char* name : {"A1", "B1", "A2", "B2", "A3"}) {
    ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(name[0] == 'A' ? kHere : kThere, name)));
  }
  std::vector<std::string> taken;
  for (FoundRecord found = store_.FindLatestNotUndone(kHere, kPath);
       found.outcome == FoundRecord::Outcome::kFound; found = store_.FindLatestNotUndone(kHere, kPath)) {
    taken.emplace_back(found.record.entries[0].old_name.view());
    UndoRecord undone = found.record;
    undone.state = RecordState::kUndone;
    ASSERT_EQ(std::nullopt, store_.Rewrite(found.name, undone));
    ASSERT_LE(taken.size(), 3u);
  }
  EXPECT_EQ((std::vector<std::string>{"A3", "A2", "A1"}), taken);
  EXPECT_EQ(FoundRecord::Outcome::kFound, store_.FindLatestNotUndone(kThere, kPath).outcome);
  EXPECT_EQ(5u, RecordFiles().size());  // marked in place, not added

  const FoundRecord b2 = store_.FindLatestNotUndone(kThere, kPath);
  const FoundRecord b1 = store_.FindLatestNotUndone(kThere, kPath, b2.name);
  EXPECT_EQ("B2", b2.record.entries[0].old_name);
  EXPECT_EQ("B1", b1.record.entries[0].old_name);
  EXPECT_EQ(FoundRecord::Outcome::kNone, store_.FindLatestNotUndone(kThere, kPath, b1.name).outcome);
}

TEST_F(UndoStoreTest, KeepsTheNewestHundredRecords) {
  for (int n = 0; n <= static_cast<int>(kKeptRecords); ++n) {
    ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "A" + std::to_string(n))));
  }
  EXPECT_EQ(kKeptRecords, RecordFiles().size());
  std::set<std::string> kept;
  for (FoundRecord found = store_.FindLatestNotUndone(kHere, kPath);
       found.outcome == FoundRecord::Outcome::kFound;
       found = store_.FindLatestNotUndone(kHere, kPath, found.name)) {
    kept.emplace(found.record.entries[0].old_name.view());
  }
  EXPECT_EQ(kKeptRecords, kept.size());
  EXPECT_FALSE(kept.contains("A0"));
  EXPECT_TRUE(kept.contains("A1"));
  EXPECT_TRUE(kept.contains("A100"));
}

// A clock set back must not make a new run look older than the last one.
TEST_F(UndoStoreTest, ANewRecordIsNewerThanEveryOneThereWhateverTheClockSays) {
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "OLD")));
  const std::string written = RecordFiles()[0];
  const std::string future = "18000000000000000000" + written.substr(20);
  fs::rename(folder_ + "/" + written, folder_ + "/" + future);
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "NEW")));
  EXPECT_EQ("NEW", store_.FindLatestNotUndone(kHere, kPath).record.entries[0].old_name);
}

TEST_F(UndoStoreTest, ARecordItCannotTakeEndsTheSearchThere) {
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "GOOD")));
  const std::string newer = "18000000000000000000-0000000001-5-10.undo";
  struct Case {
    std::string name;
    std::string content;
    FoundRecord::Outcome outcome;
    RecordFault fault;
  };
  const Case cases[] = {
      {"damaged", "tarvine undo record 3\ngarbage\n", FoundRecord::Outcome::kRefused,
       RecordFault::kDamaged},
      {"empty", "", FoundRecord::Outcome::kRefused, RecordFault::kDamaged},
      {"another version", "tarvine undo record 9\n", FoundRecord::Outcome::kRefused,
       RecordFault::kOtherVersion},
      {"far too large", std::string(2 << 20, 'x'), FoundRecord::Outcome::kRefused,
       RecordFault::kDamaged},
  };
  for (const Case& c : cases) {
    fs::remove(folder_ + "/" + newer);
    Write(newer, c.content);
    const FoundRecord found = store_.FindLatestNotUndone(kHere, kPath);
    EXPECT_EQ(c.outcome, found.outcome) << "case " << c.name;
    EXPECT_EQ(c.fault, found.fault) << "case " << c.name;
    EXPECT_FALSE(found.detail.empty()) << "case " << c.name;
  }
  // Not a file at all: a link is never followed, and a pipe never waited on.
  fs::remove(folder_ + "/" + newer);
  fs::create_symlink(folder_ + "/" + RecordFiles()[0], folder_ + "/" + newer);
  EXPECT_EQ(FoundRecord::Outcome::kRefused, store_.FindLatestNotUndone(kHere, kPath).outcome);
  fs::remove(folder_ + "/" + newer);
  ASSERT_EQ(0, mkfifo((folder_ + "/" + newer).c_str(), 0600));
  EXPECT_EQ(FoundRecord::Outcome::kRefused, store_.FindLatestNotUndone(kHere, kPath).outcome);
  // A record of another directory is no concern of this one.
  EXPECT_EQ(FoundRecord::Outcome::kNone, store_.FindLatestNotUndone(kThere, kPath).outcome);
}

// The name only narrows the search; the checked content decides.
TEST_F(UndoStoreTest, ARecordWhoseContentNamesAnotherDirectoryIsPassedOver) {
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "HERE")));
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kThere, "THERE")));
  const std::vector<std::string> files = RecordFiles();
  const std::string there = files[1];
  fs::rename(folder_ + "/" + there,
             folder_ + "/" + there.substr(0, there.size() - std::string("5-11.undo").size()) +
                 "5-10.undo");
  EXPECT_EQ("HERE", store_.FindLatestNotUndone(kHere, kPath).record.entries[0].old_name);
}

TEST_F(UndoStoreTest, SaysWhyWhenTheFolderCannotBeMadeOrRead) {
  EXPECT_EQ(FoundRecord::Outcome::kNone, store_.FindLatestNotUndone(kHere, kPath).outcome);
  MakeFile("plain");
  const UndoStore under_a_file((fs::current_path() / "plain" / "tarvine").string());
  const std::optional<std::string> reason = Keep(under_a_file, RecordOf(kHere, "A"));
  ASSERT_TRUE(reason.has_value());
  EXPECT_NE(std::string::npos, reason->find("/plain/tarvine")) << *reason;

  const UndoStore a_file((fs::current_path() / "plain").string());
  const FoundRecord found = a_file.FindLatestNotUndone(kHere, kPath);
  EXPECT_EQ(FoundRecord::Outcome::kUnreadable, found.outcome);
  EXPECT_FALSE(found.detail.empty());
}

// The reason reaches the terminal: a path's control bytes must not.
TEST_F(UndoStoreTest, AReasonShowsThePathWithItsControlBytesEscaped) {
  MakeFile("x\x1b[2J");
  const UndoStore store((fs::current_path() / "x\x1b[2J" / "tarvine").string());
  const std::optional<std::string> reason = Keep(store, RecordOf(kHere, "A"));
  ASSERT_TRUE(reason.has_value());
  EXPECT_EQ(std::string::npos, reason->find('\x1b')) << *reason;
  EXPECT_NE(std::string::npos, reason->find("x\\x1b[2J/tarvine")) << *reason;
}

// On a card, the device and the inode numbers change at each mount: the
// directory is found by its path, and a record's key in its name is none.
TEST_F(UndoStoreTest, ARecordOfADirectoryFoundByItsPathIsFoundThereOnAnyDevice) {
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "CARD", IdentityRule::kKeptFacts)));
  EXPECT_TRUE(RecordFiles()[0].ends_with("-0-0.undo")) << RecordFiles()[0];
  const FoundRecord found = store_.FindLatestNotUndone({99, 1}, kPath);
  ASSERT_EQ(FoundRecord::Outcome::kFound, found.outcome) << found.detail;
  EXPECT_EQ("CARD", found.record.entries[0].old_name);
  EXPECT_EQ(FoundRecord::Outcome::kNone,
            store_.FindLatestNotUndone(kHere, "/elsewhere").outcome);
}

// Another user who could write the folder or a record could have any file
// of the user's renamed by the next undo.
TEST_F(UndoStoreTest, AFolderOrARecordOthersMayWriteIsNeverUsed) {
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "A")));
  const std::string record = folder_ + "/" + RecordFiles()[0];
  ASSERT_EQ(0, chmod(record.c_str(), 0620));
  const FoundRecord written_by_group = store_.FindLatestNotUndone(kHere, kPath);
  EXPECT_EQ(FoundRecord::Outcome::kRefused, written_by_group.outcome);
  EXPECT_EQ("it may be written by others", written_by_group.detail);
  ASSERT_EQ(0, chmod(record.c_str(), 0600));

  ASSERT_EQ(0, chmod(folder_.c_str(), 0777));
  const std::string expected = folder_ + " may be written by others";
  EXPECT_EQ(expected, Keep(store_, RecordOf(kHere, "B")));
  const FoundRecord in_open_folder = store_.FindLatestNotUndone(kHere, kPath);
  EXPECT_EQ(FoundRecord::Outcome::kUnreadable, in_open_folder.outcome);
  EXPECT_EQ(expected, in_open_folder.detail);
  EXPECT_EQ(1u, RecordFiles().size());

  ASSERT_EQ(0, chmod(folder_.c_str(), 0700));
  if (geteuid() == 0) {
    // Another user's folder, though only its owner may write it.
    ASSERT_EQ(0, chown(folder_.c_str(), 65534, 65534));
    EXPECT_EQ(expected, Keep(store_, RecordOf(kHere, "C")));
  }
}

}  // namespace
}  // namespace tarvine
