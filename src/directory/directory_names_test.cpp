// SPDX-License-Identifier: MIT
#include "directory/directory_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "directory/dos_names.h"

namespace tarvine {
namespace {

// The entry that has `name`, asked as a rename asks; a free name, which
// that notes, is forgotten again.
std::string TakenBy(DirectoryNames& index, std::string_view name) {
  const DosNameFields fields = *ParseDosName(name);
  const std::optional<Text<12>> taken_by = index.AddUnlessTaken(fields);
  if (taken_by) return std::string(taken_by->view());
  index.Remove(fields);
  return "(free)";
}

std::optional<std::uint64_t> InodeOf(const DirectoryNames& index, std::string_view name) {
  return index.MatchInode(*ParseDosName(name));
}

TEST(DirectoryNamesTest, ANameStaysTakenUntilEveryCaseTwinHasGone) {
  DirectoryNames index;
  for (const char* name : {"ab.txt", "Ab.Txt", "C", "AB.TXT"}) index.Add(*ParseDosName(name));
  EXPECT_EQ("AB.TXT", TakenBy(index, "ab.txt"));  // the first in byte order
  EXPECT_EQ("C", TakenBy(index, "c"));

  index.Remove(*ParseDosName("AB.TXT"));
  EXPECT_EQ("Ab.Txt", TakenBy(index, "ab.txt"));
  index.Remove(*ParseDosName("ab.txt"));
  EXPECT_EQ("Ab.Txt", TakenBy(index, "AB.TXT"));
  index.Remove(*ParseDosName("ab.txt"));  // no longer an entry: changes nothing
  EXPECT_EQ("Ab.Txt", TakenBy(index, "AB.TXT"));
  index.Remove(*ParseDosName("Ab.Txt"));
  EXPECT_EQ("(free)", TakenBy(index, "ab.txt"));
  EXPECT_EQ("C", TakenBy(index, "C"));

  // A free name asked for is the asker's from then on.
  EXPECT_EQ(std::nullopt, index.AddUnlessTaken(*ParseDosName("ab.txt")));
  EXPECT_EQ("ab.txt", TakenBy(index, "AB.TXT"));
}

TEST(DirectoryNamesTest, EveryNameComesBackAsItWasGivenThroughGrowthAndRemovals) {
  DirectoryNames index;
  // Upper case alone first, through several growths past the capacity given,
  // then names with lower-case letters.
  std::vector<std::string> names;
  constexpr int kNumbered = 20000;
  for (int i = 0; i < kNumbered; ++i) names.push_back("N" + std::to_string(i) + ".DAT");
  for (const char* name :
       {"A", "ABCDEFGH.XYZ", "a.b", "z9!#$%&'.()-", "@^_`{}~x.y", "README", "Mixed.Txt"}) {
    names.emplace_back(name);
  }
  index.Reserve(100);
  // Every third a match of the search, with the inode it had.
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i % 3 == 0) {
      index.AddMatch(*ParseDosName(names[i]), 1000 + i);
    } else {
      index.Add(*ParseDosName(names[i]));
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(names[i], TakenBy(index, names[i])) << "case";
    EXPECT_EQ(i % 3 == 0 ? std::optional<std::uint64_t>(1000 + i) : std::nullopt,
              InodeOf(index, names[i]))
        << names[i];
  }
  for (const char* free : {"N20000.DAT", "ABCDEFGH.XY", "ABCDEFG.HXY", "READM.E"}) {
    EXPECT_EQ("(free)", TakenBy(index, free));
    EXPECT_EQ(std::nullopt, InodeOf(index, free));
  }

  // Rounds of checks that note and forget names, past the table's load,
  // which rebuild it without the forgotten ones.
  for (int i = 0; i < kNumbered; i += 2)
    index.Remove(*ParseDosName("N" + std::to_string(i) + ".DAT"));
  index.Remove(*ParseDosName("n1.dat"));  // not the entry's name, in case
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < kNumbered; ++i) {
      const std::string name = "N" + std::to_string(i) + ".DAT";
      EXPECT_EQ(i % 2 == 0 ? "(free)" : name, TakenBy(index, name)) << "case " << name;
    }
  }
  EXPECT_EQ(1003u, InodeOf(index, "N3.DAT"));
  EXPECT_EQ(std::nullopt, InodeOf(index, "N0.DAT"));  // forgotten
  EXPECT_EQ(std::nullopt, InodeOf(index, "n3.dat"));
  EXPECT_EQ("Mixed.Txt", TakenBy(index, "MIXED.TXT"));
}

TEST(DirectoryNamesTest, ANameARenameNotedHasNoMatchInode) {
  DirectoryNames index;
  index.AddMatch(*ParseDosName("A.TXT"), 7);
  EXPECT_EQ(std::nullopt, index.AddUnlessTaken(*ParseDosName("B.TXT")));
  index.Remove(*ParseDosName("A.TXT"));
  EXPECT_EQ(std::nullopt, InodeOf(index, "B.TXT"));
  EXPECT_EQ(std::nullopt, InodeOf(index, "A.TXT"));
  EXPECT_EQ(std::nullopt, index.AddUnlessTaken(*ParseDosName("A.TXT")));
  EXPECT_EQ(std::nullopt, InodeOf(index, "A.TXT"));

  index.Clear();
  EXPECT_EQ(std::nullopt, InodeOf(index, "B.TXT"));
  EXPECT_EQ("(free)", TakenBy(index, "B.TXT"));
}

// The renames of a directory whose size under-reports its entries: every
// new name is noted by the check itself, with no capacity given for them.
TEST(DirectoryNamesTest, NamesNotedByTheirChecksAloneGrowTheIndex) {
  DirectoryNames index;
  constexpr int kNames = 3000;
  for (int i = 0; i < kNames; ++i) {
    EXPECT_EQ(std::nullopt, index.AddUnlessTaken(*ParseDosName("G" + std::to_string(i))));
  }
  for (int i = 0; i < kNames; ++i) {
    const std::string name = "G" + std::to_string(i);
    EXPECT_EQ(name, TakenBy(index, name));
  }
  EXPECT_EQ("(free)", TakenBy(index, "G" + std::to_string(kNames)));
}

}  // namespace
}  // namespace tarvine
