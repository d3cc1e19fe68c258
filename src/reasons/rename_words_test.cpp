// SPDX-License-Identifier: MIT
#include "reasons/rename_words.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "testing/errno_cases.h"

namespace tarvine {
namespace {

TEST(RenameWordsTest, ASystemRefusalIsToldInPlainWords) {
  const std::map<int, std::string> plain_words = {
      {ENOENT, "the entry is gone"}, {EROFS, "read-only file system"},
      {EACCES, "permission denied"}, {EPERM, "permission denied"},
      {EXDEV, "on another device"},  {EIO, "an input/output error"},
  };
  for (const testing::ErrnoCase& c : testing::kRenameErrnos) {
    RenameRecord record;
    record.Refuse(Refusal::kSystem, {c.error});
    const auto words = plain_words.find(c.error);
    EXPECT_EQ(words != plain_words.end() ? words->second : std::strerror(c.error),
              RefusalReason(record))
        << "case errno " << c.error;
  }
}

// A new name taken by the entry itself, as NEW can give an entry its own
// number again, is told as such rather than as taken by itself.
TEST(RenameWordsTest, ANameTheEntryHasAlreadyIsToldAsSuch) {
  struct Case {
    const char* old_name;
    const char* new_name;
    const char* taken_by;
    const char* reason;
  };
  const Case cases[] = {
      {"X0000000.TXT", "X0000000.TXT", "X0000000.TXT", "already has that name"},
      {"x0000000.txt", "X0000000.TXT", "x0000000.txt", "already has that name"},
      {"B.TXT", "XB.TXT", "XB.TXT", "taken by XB.TXT"},
      {"B.TXT", "XB.TXT", "xb.txt", "taken by xb.txt"},
  };
  for (const Case& c : cases) {
    RenameRecord record{.old_name = c.old_name, .new_name = c.new_name};
    record.Refuse(Refusal::kTaken);
    record.taken_by = c.taken_by;
    EXPECT_EQ(c.reason, RefusalReason(record)) << "case " << c.old_name << " -> " << c.new_name;
  }
}

}  // namespace
}  // namespace tarvine
