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
  const FileIdentity then_unborn{.device = 1, .inode = 7, .size = 5, .modified = 900};
  // Its birth later than the record: the clock was stepped back between.
  const FileIdentity then_born_later{.device = 1, .inode = 7, .born = 1200};
  struct Case {
    std::string name;
    FileIdentity now;
    FileIdentity then;
    IdentityRule rule;
    std::uint64_t written;
    bool same;
  };
  const Case cases[] = {
      {"the same file", then, then, IdentityRule::kInode, kWritten, true},
      {"edited in place", {1, 7, 9, 1100, 800}, then, IdentityRule::kInode, kWritten, true},
      {"its inode given to a file born since", {1, 7, 0, 1100, 1001}, then, IdentityRule::kInode,
       kWritten, false},
      {"its inode given to a file born before the record's clock", {1, 7, 0, 1100, 850}, then,
       IdentityRule::kInode, kWritten, false},
      {"born after the record's clock", then_born_later, then_born_later, IdentityRule::kInode,
       kWritten, true},
      {"no birth time reported", {1, 7, 0, 1100, 0}, then, IdentityRule::kInode, kWritten, true},
      {"another inode", {1, 8, 5, 900, 800}, then, IdentityRule::kInode, kWritten, false},
      {"another device", {2, 7, 5, 900, 800}, then, IdentityRule::kInode, kWritten, false},
      {"an older record's, born since", {1, 7, 0, 1100, 1001}, then_unborn, IdentityRule::kInode,
       kWritten, false},
      {"an older record's, born before", {1, 7, 0, 1100, 999}, then_unborn, IdentityRule::kInode,
       kWritten, true},
      {"an older record's, written at no known time", {1, 7, 0, 0, 5000}, then_unborn,
       IdentityRule::kInode, 0, true},
      {"on a card mounted again", {9, 3, 5, 900, 800}, then, IdentityRule::kKeptFacts, kWritten,
       true},
      {"on a card, changed since", {1, 7, 6, 1100, 800}, then, IdentityRule::kKeptFacts, kWritten,
       false},
      {"on a card, another file of that size", {1, 7, 5, 901, 800}, then,
       IdentityRule::kKeptFacts, kWritten, false},
      {"on a card, another file of that size and time", {9, 3, 5, 900, 801}, then,
       IdentityRule::kKeptFacts, kWritten, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.same, IsSameFile(c.now, c.then, c.rule, c.written)) << "case " << c.name;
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
