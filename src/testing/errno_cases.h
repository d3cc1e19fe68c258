// SPDX-License-Identifier: MIT
// The errnos a rename can fail with, each with the DOS code the program's
// routines must see for the same trouble, as the file services document
// them: 2 file not found, 3 path not found, 5 access denied (a refused or
// taken name, and every failure without a code of its own), 17 not the same
// device, and a critical error as 150 plus its number: a write-protected
// disk (critical error 0, DOS's extended error 19) is 150, a general failure
// (critical error 12, extended error 31) is 162. A drive not ready (21) and
// a sharing violation (32) have no errno of a rename on Linux. One table for
// the tests of the mapping, the record and the words.
#ifndef TARVINE_TESTING_ERRNO_CASES_H_
#define TARVINE_TESTING_ERRNO_CASES_H_

#include <cerrno>

namespace tarvine::testing {

struct ErrnoCase {
  int error;
  int dos_code;
};

inline constexpr ErrnoCase kRenameErrnos[] = {
    {ENOENT, 2},        // no entry has the old name: the file is not found
    {ENOTDIR, 3},       // a part of the path is no directory: the path is not found
    {ENAMETOOLONG, 3},  // the path cannot be followed that far: the path is not found
    {EXDEV, 17},        // the new name is on another mount: not the same device
    {EROFS, 150},       // a read-only file system is a write-protected disk
    {EIO, 162},         // the device failed: a general failure
    {EACCES, 5},        // the user may not write or search the directory
    {EPERM, 5},         // the entry or its directory refuses everyone (sticky, immutable)
    {EEXIST, 5},        // the new name is taken: DOS renames onto no existing name
    {ENOTEMPTY, 5},     // the new name is a directory with entries: taken too
    {EBUSY, 5},         // a mount point, which DOS knows nothing of
    {ENOSPC, 5},        // no room for the new name: no DOS code of its own
    {EMLINK, 5},        // no more links to the directory: no DOS code of its own
    {EDQUOT, 5},        // the user's quota spent: no DOS code of its own
    {ELOOP, 5},         // too many links to follow: no DOS code of its own
};

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_ERRNO_CASES_H_
