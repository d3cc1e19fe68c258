// SPDX-License-Identifier: MIT
#include "directory/windows_errors.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace tarvine {
namespace {

// Checks the translation of Windows error numbers through its three public functions. The first
// test goes through listed errors and compares both the code and the exact reason. The second
// takes numbers without a row, which must fall back to access denied and to a message from the
// system. The last separates a name that exists from refusals that share its DOS code.
TEST(WindowsErrorsTest, EachHasItsDosCodeAndReason) {
  const struct {
    DWORD error;
    DosError code;
    const char* reason;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, DosError::kFileNotFound, "the entry is gone"},
      {ERROR_PATH_NOT_FOUND, DosError::kPathNotFound, "the folder is gone"},
      {ERROR_INVALID_NAME, DosError::kPathNotFound, "not a valid name"},
      {ERROR_ACCESS_DENIED, DosError::kAccessDenied, "permission denied"},
      {ERROR_SHARING_VIOLATION, DosError::kAccessDenied, "in use by another program"},
      {ERROR_LOCK_VIOLATION, DosError::kAccessDenied, "locked by another program"},
      {ERROR_ALREADY_EXISTS, DosError::kAccessDenied, "created by another program meanwhile"},
      {ERROR_FILE_EXISTS, DosError::kAccessDenied, "created by another program meanwhile"},
      {ERROR_DISK_FULL, DosError::kAccessDenied, "the volume is full"},
      {ERROR_NOT_SAME_DEVICE, DosError::kNotSameDevice, "on another device"},
      {ERROR_WRITE_PROTECT, DosError::kWriteProtected, "the volume is write-protected"},
      {ERROR_NOT_READY, DosError::kIoError, "the drive is not ready"},
      {ERROR_CRC, DosError::kIoError, "an input/output error"},
      {ERROR_GEN_FAILURE, DosError::kIoError, "an input/output error"},
      {ERROR_NETNAME_DELETED, DosError::kIoError, "the network connection failed"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.code, DosErrorFromWindows(static_cast<int>(c.error))) << "case " << c.error;
    // One side is a std::string, so this compares the characters and not the pointers.
    EXPECT_EQ(c.reason, WindowsReason(static_cast<int>(c.error))) << "case " << c.error;
  }
}

TEST(WindowsErrorsTest, AnyOtherIsAccessDeniedInTheSystemsWords) {
  EXPECT_EQ(DosError::kAccessDenied, DosErrorFromWindows(ERROR_INVALID_FUNCTION));
  // This number has no row, so the reason comes from Windows. Its wording is not fixed here; the
  // checks below cover just the trimming of the end.
  const std::string reason = WindowsReason(ERROR_INVALID_FUNCTION);
  EXPECT_FALSE(reason.empty());
  EXPECT_NE('.', reason.back()) << reason;
  EXPECT_EQ(std::string::npos, reason.find_first_of("\r\n")) << reason;
  // Windows has no message for this number, so both language attempts fail and the number itself
  // is told.
  EXPECT_EQ("system error 987654", WindowsReason(987654));
}

TEST(WindowsErrorsTest, OnlyAnExistingNameSaysSo) {
  EXPECT_TRUE(NameExists(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(NameExists(ERROR_FILE_EXISTS));
  // Access denied and a sharing violation have the same DOS code as an existing name, yet must not
  // be taken for one.
  EXPECT_FALSE(NameExists(ERROR_ACCESS_DENIED));
  EXPECT_FALSE(NameExists(ERROR_SHARING_VIOLATION));
}

}  // namespace
}  // namespace tarvine
