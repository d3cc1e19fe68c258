// SPDX-License-Identifier: MIT
#include "command/file_identity.h"

#include <sys/stat.h>

#include <string>

namespace tarvine {

std::optional<FileIdentity> LstatIdentity(std::string_view path) {
  struct stat status {};
  if (lstat(std::string(path).c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace tarvine
