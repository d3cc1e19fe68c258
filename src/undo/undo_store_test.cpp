// SPDX-License-Identifier: MIT
#include "undo/undo_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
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
  // The newest record not undone of `directory`, named kPath, its files
  // told by inode.
  FoundRecord Find(const FileIdentity& directory, const std::string& older_than = "") const {
    return store_.records().FindLatestNotUndone(IdentityRule::kInode, directory, kPath, older_than);
  }
  void Write(const std::string& name, const std::string& content) const {
    std::ofstream(folder_ + "/" + name) << content;
  }
  // The directory's key in a record's file name.
  static std::string KeyIn(const std::string& name) {
    return name.substr(32, name.size() - 32 - std::string(".undo").size());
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
  // TIME-PID-KEY.undo, the key 16 hexadecimal digits.
  ASSERT_EQ(20 + 1 + 10 + 1 + 16 + 5, files[0].size()) << files[0];
  EXPECT_EQ(std::string::npos, KeyIn(files[0]).find_first_not_of("0123456789abcdef")) << files[0];
  struct stat file {};
  ASSERT_EQ(0, stat((folder_ + "/" + files[0]).c_str(), &file));
  EXPECT_EQ(0600u, file.st_mode & 0777);

  const FoundRecord found = Find(kHere);
  ASSERT_EQ(FoundRecord::Outcome::kFound, found.outcome) << found.detail;
  EXPECT_EQ(record, found.record);
  EXPECT_EQ(files[0], found.name);
}

TEST_F(UndoStoreTest, FindsTheNewestRunOfTheDirectoryNotYetUndone) {
  for (const char* name : {"A1", "B1", "A2", "B2", "A3"}) {
    ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(name[0] == 'A' ? kHere : kThere, name)));
  }
  std::vector<std::string> taken;
  for (FoundRecord found = Find(kHere); found.outcome == FoundRecord::Outcome::kFound;
       found = Find(kHere)) {
    taken.emplace_back(found.record.entries[0].old_name.view());
    UndoRecord undone = found.record;
    undone.state = RecordState::kUndone;
    ASSERT_EQ(std::nullopt, store_.Rewrite(found.name, undone));
    ASSERT_LE(taken.size(), 3u);
  }
  EXPECT_EQ((std::vector<std::string>{"A3", "A2", "A1"}), taken);
  EXPECT_EQ(FoundRecord::Outcome::kFound, Find(kThere).outcome);
  EXPECT_EQ(5u, RecordFiles().size());  // marked in place, not added

  const FoundRecord b2 = Find(kThere);
  const FoundRecord b1 = Find(kThere, b2.name);
  EXPECT_EQ("B2", b2.record.entries[0].old_name);
  EXPECT_EQ("B1", b1.record.entries[0].old_name);
  EXPECT_EQ(FoundRecord::Outcome::kNone, Find(kThere, b1.name).outcome);
}

TEST_F(UndoStoreTest, KeepsTheNewestHundredRecords) {
  for (int n = 0; n <= static_cast<int>(kKeptRecords); ++n) {
    ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "A" + std::to_string(n))));
  }
  EXPECT_EQ(kKeptRecords, RecordFiles().size());
  std::set<std::string> kept;
  for (FoundRecord found = Find(kHere); found.outcome == FoundRecord::Outcome::kFound;
       found = Find(kHere, found.name)) {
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
  EXPECT_EQ("NEW", Find(kHere).record.entries[0].old_name);
}

TEST_F(UndoStoreTest, ARecordItCannotTakeEndsTheSearchThere) {
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "GOOD")));
  const std::string newer = "18000000000000000000-0000000001-" + KeyIn(RecordFiles()[0]) + ".undo";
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
    const FoundRecord found = Find(kHere);
    EXPECT_EQ(c.outcome, found.outcome) << "case " << c.name;
    EXPECT_EQ(c.fault, found.fault) << "case " << c.name;
    EXPECT_FALSE(found.detail.empty()) << "case " << c.name;
  }
  // Not a file at all: a link is never followed, and a pipe never waited on.
  fs::remove(folder_ + "/" + newer);
  fs::create_symlink(folder_ + "/" + RecordFiles()[0], folder_ + "/" + newer);
  EXPECT_EQ(FoundRecord::Outcome::kRefused, Find(kHere).outcome);
  fs::remove(folder_ + "/" + newer);
  ASSERT_EQ(0, mkfifo((folder_ + "/" + newer).c_str(), 0600));
  EXPECT_EQ(FoundRecord::Outcome::kRefused, Find(kHere).outcome);
  // A record of another directory is no concern of this one.
  EXPECT_EQ(FoundRecord::Outcome::kNone, Find(kThere).outcome);
}

// The name only narrows the search; the checked content decides.
TEST_F(UndoStoreTest, ARecordWhoseContentNamesAnotherDirectoryIsPassedOver) {
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "HERE")));
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kThere, "THERE")));
  const std::vector<std::string> files = RecordFiles();
  const std::string there = files[1];
  fs::rename(folder_ + "/" + there,
             folder_ + "/" + there.substr(0, 32) + KeyIn(files[0]) + ".undo");
  EXPECT_EQ("HERE", Find(kHere).record.entries[0].old_name);
}

TEST_F(UndoStoreTest, SaysWhyWhenTheFolderCannotBeMadeOrRead) {
  EXPECT_EQ(FoundRecord::Outcome::kNone, Find(kHere).outcome);
  MakeFile("plain");
  const UndoStore under_a_file((fs::current_path() / "plain" / "tarvine").string());
  const std::optional<std::string> reason = Keep(under_a_file, RecordOf(kHere, "A"));
  ASSERT_TRUE(reason.has_value());
  EXPECT_NE(std::string::npos, reason->find("/plain/tarvine")) << *reason;

  const UndoStore a_file((fs::current_path() / "plain").string());
  const FoundRecord found = a_file.records().FindLatestNotUndone(IdentityRule::kInode, kHere, kPath);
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
// directory is found by its path.
TEST_F(UndoStoreTest, ARecordOfADirectoryFoundByItsPathIsFoundThereOnAnyDevice) {
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "CARD", IdentityRule::kKeptFacts)));
  const FoundRecord found = store_.records().FindLatestNotUndone(IdentityRule::kKeptFacts, {99, 1}, kPath);
  ASSERT_EQ(FoundRecord::Outcome::kFound, found.outcome) << found.detail;
  EXPECT_EQ("CARD", found.record.entries[0].old_name);
  EXPECT_EQ(FoundRecord::Outcome::kNone,
            store_.records().FindLatestNotUndone(IdentityRule::kKeptFacts, kHere, "/elsewhere").outcome);
  // Nor is it the record of a directory of the same device and inode whose
  // files are told by inode.
  EXPECT_EQ(FoundRecord::Outcome::kNone, Find(kHere).outcome);
}

// Device and inode numbers repeat from one file system to the next, and a
// new directory may get a deleted one's inode: neither is told for the
// directory a record names.
TEST_F(UndoStoreTest, ADirectoryOfAnotherFileSystemOrBirthHasNoneOfItsRecords) {
  const FileIdentity here{.device = 5, .inode = 10, .born = 700, .file_system = 0xabc};
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(here, "HERE")));
  struct Case {
    std::string name;
    FileIdentity now;
    FoundRecord::Outcome outcome;
  };
  const Case cases[] = {
      {"the same directory", here, FoundRecord::Outcome::kFound},
      {"another file system on the same device",
       {.device = 5, .inode = 10, .born = 700, .file_system = 0xdef},
       FoundRecord::Outcome::kNone},
      {"a new directory on its inode",
       {.device = 5, .inode = 10, .born = 900, .file_system = 0xabc},
       FoundRecord::Outcome::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.outcome, Find(c.now).outcome) << "case " << c.name;
  }
  // The name only narrows the search: the old directory's record, newest
  // under the new one's key, is still passed over for what it says.
  const std::string old_record = RecordFiles()[0];
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(cases[2].now, "NEW")));
  fs::rename(folder_ + "/" + old_record,
             folder_ + "/18000000000000000000-0000000001-" + KeyIn(RecordFiles()[1]) + ".undo");
  EXPECT_EQ("NEW", Find(cases[2].now).record.entries[0].old_name);
}

// A record that cannot be taken stops only the undo of its own directory:
// a card's, found by the path of its folder, stops no other.
TEST_F(UndoStoreTest, ARecordOfAnotherDirectoryThatCannotBeTakenIsNoConcernOfThisOne) {
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "HERE")));
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf({}, "CARD", IdentityRule::kKeptFacts)));
  const std::string card = folder_ + "/" + RecordFiles()[1];
  const std::string card_copy = folder_ + "/../card";
  fs::copy_file(card, card_copy);
  struct Case {
    std::string name;
    std::function<void()> damage;
  };
  const Case cases[] = {
      {"empty", [&] { std::ofstream(card, std::ios::trunc).flush(); }},
      {"far too large", [&] { std::ofstream(card) << std::string(2 << 20, 'x'); }},
      {"a link",
       [&] {
         fs::remove(card);
         fs::create_symlink(card_copy, card);
       }},
      {"written by the group",
       [&] { fs::permissions(card, fs::perms::group_write, fs::perm_options::add); }},
  };
  for (const Case& c : cases) {
    c.damage();
    const FoundRecord here = Find(kHere);
    EXPECT_EQ(FoundRecord::Outcome::kFound, here.outcome)
        << "case " << c.name << ": " << here.detail;
    EXPECT_EQ(FoundRecord::Outcome::kRefused,
              store_.records().FindLatestNotUndone(IdentityRule::kKeptFacts, {}, kPath).outcome)
        << "case " << c.name;
    fs::remove(card);
    fs::copy_file(card_copy, card);
    fs::permissions(card, fs::perms::owner_read | fs::perms::owner_write);
  }
}

// Records the version before named by the directory's device and inode, or
// 0-0 for every directory found by its path, are still taken back; those of
// 0-0 only where a directory is found by its path.
TEST_F(UndoStoreTest, RecordsNamedAsTheVersionBeforeNamedThemAreStillFound) {
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "INODE")));
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "CARD", IdentityRule::kKeptFacts)));
  const std::vector<std::string> files = RecordFiles();
  fs::rename(folder_ + "/" + files[0], folder_ + "/" + files[0].substr(0, 32) + "5-10.undo");
  fs::rename(folder_ + "/" + files[1], folder_ + "/" + files[1].substr(0, 32) + "0-0.undo");
  EXPECT_EQ("INODE", Find(kHere).record.entries[0].old_name);
  EXPECT_EQ("CARD", store_.records().FindLatestNotUndone(IdentityRule::kKeptFacts, {99, 1}, kPath)
                        .record.entries[0]
                        .old_name);
  Write("18000000000000000000-0000000001-0-0.undo", "");
  EXPECT_EQ(FoundRecord::Outcome::kFound, Find(kHere).outcome);
  EXPECT_EQ(FoundRecord::Outcome::kRefused,
            store_.records().FindLatestNotUndone(IdentityRule::kKeptFacts, {99, 1}, kPath).outcome);
}

// Another user who could write the folder or a record could have any file
// of the user's renamed by the next undo.
TEST_F(UndoStoreTest, AFolderOrARecordOthersMayWriteIsNeverUsed) {
  ASSERT_EQ(std::nullopt, Keep(store_, RecordOf(kHere, "A")));
  const std::string record = folder_ + "/" + RecordFiles()[0];
  ASSERT_EQ(0, chmod(record.c_str(), 0620));
  const FoundRecord written_by_group = Find(kHere);
  EXPECT_EQ(FoundRecord::Outcome::kRefused, written_by_group.outcome);
  EXPECT_EQ("it may be written by others", written_by_group.detail);
  ASSERT_EQ(0, chmod(record.c_str(), 0600));

  ASSERT_EQ(0, chmod(folder_.c_str(), 0777));
  const std::string expected = folder_ + " may be written by others";
  EXPECT_EQ(expected, Keep(store_, RecordOf(kHere, "B")));
  const FoundRecord in_open_folder = Find(kHere);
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
