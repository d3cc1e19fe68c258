// SPDX-License-Identifier: MIT
#include "directory/errno_to_dos.h"

#include <cerrno>

namespace tarvine {

DosError DosErrorFromErrno(int error) {
  switch (error) {
    case ENOENT:
      return DosError::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
      return DosError::kPathNotFound;
    case EXDEV:
      return DosError::kNotSameDevice;
    case EROFS:
      return DosError::kWriteProtected;
    case EIO:
      return DosError::kIoError;
    default:  // EACCES, EPERM, EEXIST, ENOTEMPTY, EBUSY and the rest
      return DosError::kAccessDenied;
  }
}

}  // namespace tarvine
