// SPDX-License-Identifier: MIT
#include "command/directory_refusals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tarvine {

std::vector<int> DirectoryWideErrors() {
  std::vector<int> errors = {EROFS};
  // By the effective ids, as the kernel judges a rename.
  if (faccessat(AT_FDCWD, ".", W_OK | X_OK, AT_EACCESS) != 0 && errno == EACCES) {
    errors.push_back(EACCES);
  }
  return errors;
}

}  // namespace tarvine
