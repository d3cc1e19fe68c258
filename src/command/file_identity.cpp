// SPDX-License-Identifier: MIT
#include "command/file_identity.h"

#include <sys/stat.h>

#include <string>

#include "platform/linux_directory.h"

namespace tarvine {

// Tells which file a name holds, either by asking lstat(2) at once or from the inodes a directory
// search has already taken, with lstat(2) as the fallback.
std::optional<FileIdentity> LstatIdentity(std::string_view path) {
  struct stat status {};
  if (lstat(std::string(path).c_str(), &status) != 0) return std::nullopt;
  return FileIdentity{static_cast<std::uint64_t>(status.st_dev),
                      static_cast<std::uint64_t>(status.st_ino)};
}

IdentityFn IdentityAsRead(const LinuxDirectory& directory, std::uint64_t device) {
  // The directory is held by reference and must outlive the returned function. Whether it knows
  // inodes is asked at each call, so a search finished in between counts.
  return [&directory, device](std::string_view name) -> std::optional<FileIdentity> {
    if (!directory.knows_match_inodes()) return LstatIdentity(name);
    const std::optional<std::uint64_t> inode = directory.InodeWhenRead(name);
    if (!inode) return std::nullopt;
    return FileIdentity{device, *inode};
  };
}

}  // namespace tarvine
