// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <windows.h>

#include "command/directory_refusals.h"
#include "testing/temporary_directory.h"

namespace tarvine {
namespace {

using WindowsDirectoryRefusalsTest = testing::TemporaryDirectoryTest;

RenameRecord RefusedWith(int error) {
  RenameRecord record{.old_name = "A.TXT", .new_name = "B.TXT"};
  record.Refuse(Refusal::kSystem, {error});
  return record;
}

TEST_F(WindowsDirectoryRefusalsTest, BlameTheDirectoryOnlyWhereItRefuses) {
  const std::vector<SystemError> write_protected = {{ERROR_WRITE_PROTECT}};
  EXPECT_EQ(write_protected, DirectoryWideErrors({}));
  // A folder the user may add to: a refusal for want of a right was the
  // entry's own.
  EXPECT_EQ(write_protected, DirectoryWideErrors({RefusedWith(ERROR_ACCESS_DENIED)}));
  EXPECT_EQ(write_protected, DirectoryWideErrors({RefusedWith(ERROR_SHARING_VIOLATION)}));
}

}  // namespace
}  // namespace tarvine
