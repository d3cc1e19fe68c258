#include "platform/name_index.h"

#include <gtest/gtest.h>

namespace tarvine {
namespace {

std::string HolderOf(const NameIndex& index, std::string_view name) {
  const std::string* holder = index.Holder(name);
  return holder == nullptr ? "(free)" : *holder;
}

TEST(NameIndexTest, ANameStaysTakenUntilEveryCaseTwinHasGone) {
  NameIndex index;
  for (const char* name : {"ab.txt", "AB.TXT", "Ab.Txt", "C"}) index.Add(name);
  EXPECT_EQ("ab.txt", HolderOf(index, "AB.txt"));
  EXPECT_EQ("C", HolderOf(index, "c"));

  index.Remove("ab.txt");  // the first holder: a twin takes its place
  const std::string next = HolderOf(index, "ab.txt");
  EXPECT_TRUE(next == "AB.TXT" || next == "Ab.Txt") << next;
  index.Remove("Ab.Txt");
  EXPECT_EQ("AB.TXT", HolderOf(index, "ab.txt"));
  index.Remove("ab.txt");  // no longer a holder: changes nothing
  EXPECT_EQ("AB.TXT", HolderOf(index, "ab.txt"));
  index.Remove("AB.TXT");
  EXPECT_EQ("(free)", HolderOf(index, "ab.txt"));
  EXPECT_EQ("C", HolderOf(index, "C"));
}

}  // namespace
}  // namespace tarvine
