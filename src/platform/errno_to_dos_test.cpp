/*
 * Runs a table of errnos through DosErrorFromErrno and compares each result with the DOS code
 * expected for it. The last six rows share kAccessDenied, so the code alone cannot tell those
 * failures apart.
 */
#include "platform/errno_to_dos.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tarvine {
namespace {

TEST(ErrnoToDosTest, MapsEachFailureToItsDosCode) {
  struct Case {
    int error;
    DosError code;
  };
  const Case cases[] = {
      {ENOENT, DosError::kFileNotFound},       {ENOTDIR, DosError::kPathNotFound},
      {ENAMETOOLONG, DosError::kPathNotFound}, {EXDEV, DosError::kNotSameDevice},
      {EROFS, DosError::kWriteProtected},      {EIO, DosError::kIoError},
      {EEXIST, DosError::kAccessDenied},       {ENOTEMPTY, DosError::kAccessDenied},
      {EACCES, DosError::kAccessDenied},       {EPERM, DosError::kAccessDenied},
      {EBUSY, DosError::kAccessDenied},        {ENOSPC, DosError::kAccessDenied},
  };
  // A failed row does not stop the loop, so its errno is printed.
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, DosErrorFromErrno(c.error)) << "case errno " << c.error;
  }
}

}  // namespace
}  // namespace tarvine
