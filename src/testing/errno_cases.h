// SPDX-License-Identifier: MIT
// The errnos a rename can fail with, each with the DOS code the program
// must see for it: one table for the tests of the mapping and of the runs.
#ifndef TARVINE_TESTING_ERRNO_CASES_H_
#define TARVINE_TESTING_ERRNO_CASES_H_

#include <cerrno>

#include "directory/dos_error.h"

namespace tarvine::testing {

struct ErrnoCase {
  int error;
  DosError code;
};

inline constexpr ErrnoCase kRenameErrnos[] = {
    {ENOENT, DosError::kFileNotFound},       {ENOTDIR, DosError::kPathNotFound},
    {ENAMETOOLONG, DosError::kPathNotFound}, {EXDEV, DosError::kNotSameDevice},
    {EROFS, DosError::kWriteProtected},      {EIO, DosError::kIoError},
    {EACCES, DosError::kAccessDenied},       {EPERM, DosError::kAccessDenied},
    {EEXIST, DosError::kAccessDenied},       {ENOTEMPTY, DosError::kAccessDenied},
    {EBUSY, DosError::kAccessDenied},        {ENOSPC, DosError::kAccessDenied},
    {EMLINK, DosError::kAccessDenied},       {EDQUOT, DosError::kAccessDenied},
};

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_ERRNO_CASES_H_
