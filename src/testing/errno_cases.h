// SPDX-License-Identifier: MIT
// The errnos a rename can fail with, each with the DOS code the program's
// routines must see for it, as the file services document them: 2 file not
// found, 3 path not found, 17 not the same device, 150 write-protected (a
// read-only file system), 162 an input/output error, and 5 access denied
// for a refused or taken name and every other failure (but those that say
// the rename cannot refuse to replace, which the fallback takes). One table
// for the tests of the mapping and of the runs.
#ifndef TARVINE_TESTING_ERRNO_CASES_H_
#define TARVINE_TESTING_ERRNO_CASES_H_

#include <cerrno>

namespace tarvine::testing {

struct ErrnoCase {
  int error;
  int dos_code;
};

inline constexpr ErrnoCase kRenameErrnos[] = {
    {ENOENT, 2}, {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {EXDEV, 17}, {EROFS, 150},
    {EIO, 162},  {EACCES, 5},  {EPERM, 5},        {EEXIST, 5}, {ENOTEMPTY, 5},
    {EBUSY, 5},  {ENOSPC, 5},  {EMLINK, 5},       {EDQUOT, 5}, {ELOOP, 5},
};

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_ERRNO_CASES_H_
