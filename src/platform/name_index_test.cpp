// SPDX-License-Identifier: MIT
#include "platform/name_index.h"

#include <gtest/gtest.h>

namespace tarvine {
namespace {

// Checks that a name shared by case twins stays taken until the last of them is removed, with a
// null answer turned into "(free)" so that each step compares plain strings.
std::string HolderOf(const NameIndex& index, std::string_view name) {
  const std::string* holder = index.Holder(name);
  return holder == nullptr ? "(free)" : *holder;
}

TEST(NameIndexTest, ANameStaysTakenUntilEveryCaseTwinHasGone) {
  NameIndex index;
  // The least name comes last here: 'B' (0x42) sorts before 'b' (0x62), so AB.TXT must displace a
  // holder already in place.
  for (const char* name : {"ab.txt", "Ab.Txt", "C", "AB.TXT"}) index.Add(name);
  EXPECT_EQ("AB.TXT", HolderOf(index, "ab.txt"));  // the first in byte order
  EXPECT_EQ("C", HolderOf(index, "c"));

  index.Remove("AB.TXT");
  EXPECT_EQ("Ab.Txt", HolderOf(index, "ab.txt"));
  index.Remove("ab.txt");
  EXPECT_EQ("Ab.Txt", HolderOf(index, "AB.TXT"));
  index.Remove("ab.txt");  // no longer a holder: changes nothing
  EXPECT_EQ("Ab.Txt", HolderOf(index, "AB.TXT"));
  index.Remove("Ab.Txt");
  EXPECT_EQ("(free)", HolderOf(index, "ab.txt"));
  EXPECT_EQ("C", HolderOf(index, "C"));
}

}  // namespace
}  // namespace tarvine
