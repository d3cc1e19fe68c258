// SPDX-License-Identifier: MIT
#include "directory/directory_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "directory/dos_names.h"

namespace tarvine {
namespace {

// Who holds `name`, asked as a rename asks; a free name, which that notes,
// is forgotten again.
std::string HolderOf(DirectoryNames& index, std::string_view name) {
  const DosNameFields fields = *ParseDosName(name);
  const std::optional<Text<12>> holder = index.AddUnlessTaken(fields);
  if (holder) return std::string(holder->view());
  index.Remove(fields);
  return "(free)";
}

TEST(DirectoryNamesTest, ANameStaysTakenUntilEveryCaseTwinHasGone) {
  DirectoryNames index;
  for (const char* name : {"ab.txt", "Ab.Txt", "C", "AB.TXT"}) index.Add(*ParseDosName(name));
  EXPECT_EQ("AB.TXT", HolderOf(index, "ab.txt"));  // the first in byte order
  EXPECT_EQ("C", HolderOf(index, "c"));

  index.Remove(*ParseDosName("AB.TXT"));
  EXPECT_EQ("Ab.Txt", HolderOf(index, "ab.txt"));
  index.Remove(*ParseDosName("ab.txt"));
  EXPECT_EQ("Ab.Txt", HolderOf(index, "AB.TXT"));
  index.Remove(*ParseDosName("ab.txt"));  // no longer a holder: changes nothing
  EXPECT_EQ("Ab.Txt", HolderOf(index, "AB.TXT"));
  index.Remove(*ParseDosName("Ab.Txt"));
  EXPECT_EQ("(free)", HolderOf(index, "ab.txt"));
  EXPECT_EQ("C", HolderOf(index, "C"));

  // A free name asked for is the asker's from then on.
  EXPECT_EQ(std::nullopt, index.AddUnlessTaken(*ParseDosName("ab.txt")));
  EXPECT_EQ("ab.txt", HolderOf(index, "AB.TXT"));
}

TEST(DirectoryNamesTest, EveryNameComesBackAsItWasGivenThroughGrowthAndRemovals) {
  DirectoryNames index;
  // Upper case alone first, listed until the first question and then
  // through several growths, then the first names with lower-case letters.
  std::vector<std::string> names;
  constexpr int kNumbered = 20000;  // past the first room, twice
  for (int i = 0; i < kNumbered; ++i) names.push_back("N" + std::to_string(i) + ".DAT");
  for (const char* name :
       {"A", "ABCDEFGH.XYZ", "a.b", "z9!#$%&'.()-", "@^_`{}~x.y", "README", "Mixed.Txt"}) {
    names.emplace_back(name);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    index.Add(*ParseDosName(names[i]));
    if (i == 100) index.Reserve(10000);  // room made with names listed
    if (i == 200) {
      EXPECT_EQ(names[0], HolderOf(index, names[0]));  // builds the table
    }
  }
  for (const std::string& name : names) EXPECT_EQ(name, HolderOf(index, name)) << "case " << name;
  EXPECT_EQ("(free)", HolderOf(index, "N" + std::to_string(kNumbered) + ".DAT"));
  EXPECT_EQ("(free)", HolderOf(index, "ABCDEFGH.XY"));
  EXPECT_EQ("(free)", HolderOf(index, "ABCDEFG.HXY"));
  EXPECT_EQ("(free)", HolderOf(index, "READM.E"));

  for (int i = 0; i < kNumbered; i += 2) index.Remove(*ParseDosName("N" + std::to_string(i) + ".DAT"));
  index.Remove(*ParseDosName("n1.dat"));  // not the name held, in case
  for (int i = 0; i < kNumbered; ++i) {
    const std::string name = "N" + std::to_string(i) + ".DAT";
    EXPECT_EQ(i % 2 == 0 ? "(free)" : name, HolderOf(index, name)) << "case " << name;
  }
  EXPECT_EQ("Mixed.Txt", HolderOf(index, "MIXED.TXT"));
}

TEST(DirectoryNamesTest, NamesAddedPastTheFirstRoomAreFoundAsWellAsThoseBefore) {
  DirectoryNames index;
  constexpr int kNames = 3000;  // past the first room, with none made
  for (int i = 0; i < kNames; ++i) index.Add(*ParseDosName("F" + std::to_string(i)));
  for (int i = 0; i < kNames; ++i) {
    const std::string name = "F" + std::to_string(i);
    EXPECT_EQ(name, HolderOf(index, name));
  }
  EXPECT_EQ("(free)", HolderOf(index, "F" + std::to_string(kNames)));
}

// The renames of a directory whose size under-reports its entries: every
// new name is noted by the check itself, past the first capacity, with no
// capacity made for them beforehand.
TEST(DirectoryNamesTest, NamesNotedByTheirChecksAloneGrowTheIndex) {
  DirectoryNames index;
  constexpr int kNames = 3000;
  for (int i = 0; i < kNames; ++i) {
    EXPECT_EQ(std::nullopt, index.AddUnlessTaken(*ParseDosName("G" + std::to_string(i))));
  }
  for (int i = 0; i < kNames; ++i) {
    const std::string name = "G" + std::to_string(i);
    EXPECT_EQ(name, HolderOf(index, name));
  }
  EXPECT_EQ("(free)", HolderOf(index, "G" + std::to_string(kNames)));
}

}  // namespace
}  // namespace tarvine
