// SPDX-License-Identifier: MIT
#include "platform/rename_record.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>

#include "testing/errno_cases.h"

namespace tarvine {
namespace {

// Runs each errno of the shared table through a system refusal and checks the code and the phrase
// together. An errno without plain words here must give the strerror text, so the fallback is
// tested too.
TEST(RenameRecordTest, ASystemRefusalGivesTheDosCodeAndAReasonInPlainWords) {
  const std::map<int, std::string> plain_words = {
      {ENOENT, "the entry is gone"}, {EROFS, "read-only file system"},
      {EACCES, "permission denied"}, {EPERM, "permission denied"},
      {EXDEV, "on another device"},  {EIO, "an input/output error"},
  };
  for (const testing::ErrnoCase& c : testing::kRenameErrnos) {
    RenameRecord record;
    record.refusal = Refusal::kSystem;
    record.error = c.error;
    const auto words = plain_words.find(c.error);
    // A failed EXPECT does not end the loop, so the message names the errno it belongs to.
    EXPECT_EQ(c.code, record.code()) << "case errno " << c.error;
    EXPECT_EQ(words != plain_words.end() ? words->second : std::strerror(c.error),
              RefusalReason(record))
        << "case errno " << c.error;
  }
}

}  // namespace
}  // namespace tarvine
