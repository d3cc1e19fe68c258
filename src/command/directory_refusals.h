// SPDX-License-Identifier: MIT
// Which refusals of a run's renames the directory itself decided, so that
// they are told once for the run rather than once for each entry.
#ifndef TARVINE_COMMAND_DIRECTORY_REFUSALS_H_
#define TARVINE_COMMAND_DIRECTORY_REFUSALS_H_

#include <vector>

#include "directory/rename_record.h"
#include "directory/system_error.h"

namespace tarvine {

// The errors with which every rename in the current directory fails alike,
// as the directory stands once the run is over. The directory is looked at
// only for the errors with which some of `renames` were refused.
//
// On Linux: EROFS always, as a rename within one directory meets it only
// for the directory's own file system; EACCES only when the user cannot
// write or search the directory, since a directory entry that the user
// cannot write refuses its own rename with it too; EPERM only when the
// directory is immutable or append-only, since an entry with either
// attribute refuses with it too; ENOSPC only when the file system has no
// inode left, since a rename may need a block of its own.
//
// On Windows: ERROR_WRITE_PROTECT always, for the same reason as EROFS;
// ERROR_ACCESS_DENIED only when the user may not add a file to the
// directory, since an entry whose own rights refuse its rename is refused
// with it too.
std::vector<SystemError> DirectoryWideErrors(const std::vector<RenameRecord>& renames);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_DIRECTORY_REFUSALS_H_
