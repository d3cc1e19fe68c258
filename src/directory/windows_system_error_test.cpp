// SPDX-License-Identifier: MIT
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include "directory/system_error.h"

namespace tarvine {
namespace {

// Checks SystemError as Windows implements it, from the error number to the DOS code, the denied
// flag and the text. A table pairs numbers with the code and flag expected. The second test covers
// the trimmed system text and the fallback for an unknown number.
TEST(WindowsSystemErrorTest, EachErrorOfARenameHasTheCodeDosGives) {
  struct Case {
    DWORD error;
    DosError code;
    bool denied;
  };
  // The last four rows share kAccessDenied, but just ERROR_ACCESS_DENIED counts as denied. This
  // keeps denied() tied to the Windows number and not to the DOS code.
  const Case cases[] = {
      {ERROR_FILE_NOT_FOUND, DosError::kFileNotFound, false},
      {ERROR_PATH_NOT_FOUND, DosError::kPathNotFound, false},
      {ERROR_FILENAME_EXCED_RANGE, DosError::kPathNotFound, false},
      {ERROR_NOT_SAME_DEVICE, DosError::kNotSameDevice, false},
      {ERROR_WRITE_PROTECT, DosError::kWriteProtected, false},
      {ERROR_GEN_FAILURE, DosError::kIoError, false},
      {ERROR_ACCESS_DENIED, DosError::kAccessDenied, true},
      {ERROR_ALREADY_EXISTS, DosError::kAccessDenied, false},
      {ERROR_SHARING_VIOLATION, DosError::kAccessDenied, false},
      {ERROR_DISK_FULL, DosError::kAccessDenied, false},
  };
  for (const Case& c : cases) {
    // The cast is needed because braces do not allow a narrowing conversion from DWORD to int.
    const SystemError error{static_cast<int>(c.error)};
    EXPECT_EQ(c.code, error.code()) << "case error " << c.error;
    EXPECT_EQ(c.denied, error.denied()) << "case error " << c.error;
  }
}

TEST(WindowsSystemErrorTest, TheTextIsTheSystemsWordsWithoutTheirLineEnd) {
  const std::string text = SystemError{ERROR_FILE_NOT_FOUND}.text();
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(std::string::npos, text.find_first_of("\r\n"));
  EXPECT_NE('.', text.back());
  // A number the system has no words for is still told.
  EXPECT_EQ("system error 987654", SystemError{987654}.text());
}

}  // namespace
}  // namespace tarvine
