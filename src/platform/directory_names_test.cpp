// SPDX-License-Identifier: MIT
#include "platform/directory_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/dos_names.h"

namespace tarvine {
namespace {

// Tests the index of a directory's names, which finds a name whatever its case but gives it back
// in the case it was added with. HolderOf turns a lookup into text, with "(free)" for no holder,
// so that an expectation can compare plain strings. One test follows names that differ in case
// alone as they are removed; the other adds thousands of names and removes half of them.
std::string HolderOf(const DirectoryNames& index, std::string_view name) {
  const std::optional<Text<12>> holder = index.Holder(*ParseDosName(name));
  return holder ? std::string(holder->view()) : "(free)";
}

TEST(DirectoryNamesTest, ANameStaysTakenUntilEveryCaseTwinHasGone) {
  DirectoryNames index;
  // Three of these are the same name to DOS, so they compete for one place, while "C" stands
  // apart.
  for (const char* name : {"ab.txt", "Ab.Txt", "C", "AB.TXT"}) index.Add(*ParseDosName(name));
  EXPECT_EQ("AB.TXT", HolderOf(index, "ab.txt"));  // the first in byte order
  EXPECT_EQ("C", HolderOf(index, "c"));

  index.Remove(*ParseDosName("AB.TXT"));
  // Capitals come before small letters in byte order, so "Ab.Txt" goes ahead of "ab.txt".
  EXPECT_EQ("Ab.Txt", HolderOf(index, "ab.txt"));
  index.Remove(*ParseDosName("ab.txt"));
  EXPECT_EQ("Ab.Txt", HolderOf(index, "AB.TXT"));
  index.Remove(*ParseDosName("ab.txt"));  // no longer a holder: changes nothing
  EXPECT_EQ("Ab.Txt", HolderOf(index, "AB.TXT"));
  // Removal goes by the exact spelling, so this takes out the last twin and frees the name.
  index.Remove(*ParseDosName("Ab.Txt"));
  EXPECT_EQ("(free)", HolderOf(index, "ab.txt"));
  EXPECT_EQ("C", HolderOf(index, "C"));
}

TEST(DirectoryNamesTest, EveryNameComesBackAsItWasGivenThroughGrowthAndRemovals) {
  DirectoryNames index;
  // Upper case alone first, through several growths, then the first names
  // with lower-case letters.
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("N" + std::to_string(i) + ".DAT");
  for (const char* name :
       {"A", "ABCDEFGH.XYZ", "a.b", "z9!#$%&'.()-", "@^_`{}~x.y", "README", "Mixed.Txt"}) {
    names.emplace_back(name);
  }
  for (const std::string& name : names) index.Add(*ParseDosName(name));
  for (const std::string& name : names) EXPECT_EQ(name, HolderOf(index, name)) << "case " << name;
  EXPECT_EQ("(free)", HolderOf(index, "N5000.DAT"));
  EXPECT_EQ("(free)", HolderOf(index, "ABCDEFGH.XY"));
  EXPECT_EQ("(free)", HolderOf(index, "ABCDEFGHX.YZ"));
  // These are the letters of README with a full stop among them. The index must tell where the
  // base ends, not just compare letters.
  EXPECT_EQ("(free)", HolderOf(index, "READM.E"));

  for (int i = 0; i < 5000; i += 2) index.Remove(*ParseDosName("N" + std::to_string(i) + ".DAT"));
  index.Remove(*ParseDosName("n1.dat"));  // not the name held, in case
  for (int i = 0; i < 5000; ++i) {
    const std::string name = "N" + std::to_string(i) + ".DAT";
    // Even numbers were removed and odd ones must remain, N1.DAT among them, since "n1.dat"
    // differs from it in case.
    EXPECT_EQ(i % 2 == 0 ? "(free)" : name, HolderOf(index, name)) << "case " << name;
  }
  EXPECT_EQ("Mixed.Txt", HolderOf(index, "MIXED.TXT"));
}

}  // namespace
}  // namespace tarvine
