// SPDX-License-Identifier: MIT
#include "command/file_identity.h"

#include <sys/stat.h>

namespace tarvine {

std::optional<FileIdentity> LstatIdentity(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace tarvine
