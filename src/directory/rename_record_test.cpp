// SPDX-License-Identifier: MIT
#include "directory/rename_record.h"

#include <gtest/gtest.h>

#include "testing/errno_cases.h"

namespace tarvine {
namespace {

// Puts each errno of a shared table into a record as a kSystem refusal and compares the code
// translated from it with the table's.
TEST(RenameRecordTest, ASystemRefusalGivesTheDosCode) {
  for (const testing::ErrnoCase& c : testing::kRenameErrnos) {
    RenameRecord record;
    record.Refuse(Refusal::kSystem, {c.error});
    EXPECT_EQ(c.dos_code, static_cast<int>(record.code())) << "case errno " << c.error;
  }
}

}  // namespace
}  // namespace tarvine
