// SPDX-License-Identifier: MIT
#include "directory/match_inodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvine {
namespace {

// Checks the lookup of inodes by name through its order of calls: Add fills the array, Index
// builds the table and Find reads it.
TEST(MatchInodesTest, FindsEveryMatchByItsExactNameAndNothingElse) {
  // Enough names that many share a home slot, and case twins, which are
  // different entries.
  MatchInodes inodes;
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("F" + std::to_string(i) + ".DAT");
  names.push_back("f1.dat");
  names.push_back("ABCDEFGH.TXT");
  for (std::size_t i = 0; i < names.size(); ++i) inodes.Add(names[i], 100 + i);
  EXPECT_EQ(std::nullopt, inodes.Find("F1.DAT")) << "found before the matches are indexed";

  // 5002 matches ask for 10006 slots, rounded up to 16384.
  inodes.Index();
  for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(100 + i, inodes.Find(names[i])) << names[i];
  for (const char* other : {"F5000.DAT", "F1.Dat", "F1", "ABCDEFGH.TX", ""}) {
    EXPECT_EQ(std::nullopt, inodes.Find(other)) << other;
  }
}

TEST(MatchInodesTest, KeepsTheFirstOfANameReadTwiceAndForgetsAllOnClear) {
  MatchInodes inodes;
  inodes.Add("A.TXT", 1);
  inodes.Add("A.TXT", 2);
  inodes.Index();
  // Index places the second A.TXT in a later slot of the same walk, so Find meets the first.
  EXPECT_EQ(1u, inodes.Find("A.TXT"));

  inodes.Clear();
  EXPECT_EQ(std::nullopt, inodes.Find("A.TXT"));
  // Indexing no matches still makes two free slots, so this Find walks a table instead of
  // returning early.
  inodes.Index();
  EXPECT_EQ(std::nullopt, inodes.Find("A.TXT"));
}

}  // namespace
}  // namespace tarvine
