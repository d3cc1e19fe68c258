// SPDX-License-Identifier: MIT
#include "undo/file_identity.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvine {
namespace {

// A file is a run's only where the file system ties it to the run: never
// one born after the record, whatever its inode; by inode where inodes are
// kept, by size and times where they are made up at each mount.
TEST(FileIdentityTest, AFileIsTheRunsOnlyWhereTheFileSystemTiesItToTheRun) {
  constexpr std::uint64_t kWritten = 1000;
  const FileIdentity then{.device = 1, .inode = 7, .size = 5, .modified = 900, .born = 800};
  struct Case {
    std::string name;
    FileIdentity now;
    IdentityRule rule;
    bool same;
  };
  const Case cases[] = {
      {"the same file", then, IdentityRule::kInode, true},
      {"edited in place", {1, 7, 9, 1100, 800}, IdentityRule::kInode, true},
      {"its inode given to a file born since", {1, 7, 0, 1100, 1001}, IdentityRule::kInode, false},
      {"no birth time reported", {1, 7, 0, 1100, 0}, IdentityRule::kInode, true},
      {"another inode", {1, 8, 5, 900, 800}, IdentityRule::kInode, false},
      {"another device", {2, 7, 5, 900, 800}, IdentityRule::kInode, false},
      {"on a card mounted again", {9, 3, 5, 900, 800}, IdentityRule::kKeptFacts, true},
      {"on a card, changed since", {1, 7, 6, 1100, 800}, IdentityRule::kKeptFacts, false},
      {"on a card, another file of that size",
       {1, 7, 5, 901, 800},
       IdentityRule::kKeptFacts,
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.same, IsSameFile(c.now, then, c.rule, kWritten)) << "case " << c.name;
  }
  // A record of the version before says nothing of when it was written.
  EXPECT_TRUE(IsSameFile({1, 7, 0, 0, 5000}, then, IdentityRule::kInode, 0));
}

}  // namespace
}  // namespace tarvine
