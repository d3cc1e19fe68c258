// SPDX-License-Identifier: MIT
#include "platform/command_tail.h"

#include <gtest/gtest.h>

namespace tarvine {
namespace {

// Checks how CommandTail splits arguments and numbers the words, from 1 to ParamCount, with the
// empty text outside that range.
TEST(CommandTailTest, SplitsTheJoinedArgumentsAtEveryCodeUpTo32) {
  // The octal escape ends after three digits, so "e" stays a letter of its own; a hexadecimal one
  // would take it in. The blanks around "c" and the empty argument add no words.
  const CommandTail tail({"*.TXT", "a\tb", " c ", "", "d\001e"});
  ASSERT_EQ(6, tail.ParamCount());
  EXPECT_EQ("*.TXT", tail.ParamStr(1).view());
  EXPECT_EQ("a", tail.ParamStr(2).view());
  EXPECT_EQ("b", tail.ParamStr(3).view());
  EXPECT_EQ("c", tail.ParamStr(4).view());
  EXPECT_EQ("d", tail.ParamStr(5).view());
  EXPECT_EQ("e", tail.ParamStr(6).view());
}

TEST(CommandTailTest, AWordBeyondTheCountIsEmpty) {
  const CommandTail tail({"ONE", "TWO", "THREE"});
  EXPECT_EQ(3, tail.ParamCount());
  EXPECT_TRUE(tail.ParamStr(4).empty());
  EXPECT_TRUE(tail.ParamStr(0).empty());
  EXPECT_EQ(0, CommandTail({}).ParamCount());
}

TEST(CommandTailTest, BytesAbove127BelongToWords) {
  const CommandTail tail({"\x82t\xe9"});
  ASSERT_EQ(1, tail.ParamCount());
  EXPECT_EQ("\x82t\xe9", tail.ParamStr(1).view());
}

}  // namespace
}  // namespace tarvine
