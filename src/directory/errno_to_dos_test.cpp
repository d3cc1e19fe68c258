// SPDX-License-Identifier: MIT
#include "directory/errno_to_dos.h"

#include <gtest/gtest.h>

#include "testing/errno_cases.h"

namespace tarvine {
namespace {

// The fault tests of the real directory walk the same table through LinuxDirectory, so a row added
// to it must hold there too.
TEST(ErrnoToDosTest, MapsEachFailureToItsDosCode) {
  for (const testing::ErrnoCase& c : testing::kRenameErrnos) {
    EXPECT_EQ(c.dos_code, static_cast<int>(DosErrorFromErrno(c.error))) << "case errno " << c.error;
  }
}

}  // namespace
}  // namespace tarvine
