// SPDX-License-Identifier: MIT
#include "undo/file_identity.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvine {
namespace {

// A file is a run's only where the file system ties it to the run: by
// inode and the birth the record holds where inodes are kept, by size and
// times where they are made up at each mount.
TEST(FileIdentityTest, AFileIsTheRunsOnlyWhereTheFileSystemTiesItToTheRun) {
  constexpr std::uint64_t kWritten = 1000;
  const FileIdentity then{.device = 1, .inode = 7, .size = 5, .modified = 900, .born = 800};
  // As a record of an older version holds it.
  const FileIdentity unborn{.device = 1, .inode = 7, .size = 5, .modified = 900};
  // Its birth later than the record: the clock was stepped back between.
  const FileIdentity born_later{.device = 1, .inode = 7, .born = 1200};
  struct Case {
    std::string name;
    FileIdentity now;
    FileIdentity then;
    bool same;
  };
  const Case by_inode[] = {
      {"the same file", then, then, true},
      {"edited in place", {1, 7, 9, 1100, 800}, then, true},
      {"its inode given to a file born since", {1, 7, 0, 1100, 1001}, then, false},
      {"its inode given to a file born before the record", {1, 7, 0, 1100, 850}, then, false},
      {"born after the record's clock", born_later, born_later, true},
      {"no birth time reported", {1, 7, 0, 1100, 0}, then, true},
      {"another inode", {1, 8, 5, 900, 800}, then, false},
      {"another device", {2, 7, 5, 900, 800}, then, false},
      {"an older record's, born since", {1, 7, 0, 1100, 1001}, unborn, false},
      {"an older record's, born before", {1, 7, 0, 1100, 999}, unborn, true},
  };
  for (const Case& c : by_inode) {
    EXPECT_EQ(c.same, IsSameFile(c.now, c.then, IdentityRule::kInode, kWritten))
        << "case " << c.name;
  }
  // A record of the version before says nothing of when it was written.
  EXPECT_TRUE(IsSameFile({1, 7, 0, 0, 5000}, unborn, IdentityRule::kInode, 0));

  const Case by_what_is_kept[] = {
      {"on a card mounted again", {9, 3, 5, 900, 800}, then, true},
      {"changed since", {1, 7, 6, 1100, 800}, then, false},
      {"another file of that size", {1, 7, 5, 901, 800}, then, false},
      {"another file of that size and time", {9, 3, 5, 900, 801}, then, false},
  };
  for (const Case& c : by_what_is_kept) {
    EXPECT_EQ(c.same, IsSameFile(c.now, c.then, IdentityRule::kKeptFacts, kWritten))
        << "case " << c.name;
  }
}

// A directory is told as its files are, and by its file system where the
// record names one.
TEST(FileIdentityTest, ADirectoryIsTheRecordsOnlyOnItsFileSystem) {
  const FileIdentity then{.device = 1, .inode = 2, .born = 800, .file_system = 0xabc};
  struct Case {
    std::string name;
    FileIdentity now;
    IdentityRule rule;
    bool same;
  };
  const Case cases[] = {
      {"the same directory", then, IdentityRule::kInode, true},
      {"another file system on the device", {1, 2, 0, 0, 800, 0xdef}, IdentityRule::kInode, false},
      {"a new directory on its inode", {1, 2, 0, 0, 900, 0xabc}, IdentityRule::kInode, false},
      {"a card mounted again", {9, 5, 0, 0, 0, 0xabc}, IdentityRule::kKeptFacts, true},
      {"another card", {9, 5, 0, 0, 0, 0xdef}, IdentityRule::kKeptFacts, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.same, IsSameDirectory(c.now, then, c.rule)) << "case " << c.name;
  }
  // A record of an older version names no file system.
  EXPECT_TRUE(IsSameDirectory({1, 2, 0, 0, 0, 0xdef}, {1, 2}, IdentityRule::kInode));
}

}  // namespace
}  // namespace tarvine
