// SPDX-License-Identifier: MIT
// Which file a name holds: its device and inode, as lstat(2) reports them,
// so a link is itself and a file edited in place stays the same file.
#ifndef TARVINE_COMMAND_FILE_IDENTITY_H_
#define TARVINE_COMMAND_FILE_IDENTITY_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace tarvine {

class LinuxDirectory;

struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;

  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The file a name of the current directory holds, or nothing when no entry
// has that name (or it cannot be looked at).
using IdentityFn = std::function<std::optional<FileIdentity>(std::string_view name)>;

// lstat(2) of `path`, relative to the current directory.
std::optional<FileIdentity> LstatIdentity(std::string_view path);

// The file a name of the current directory, whose device is `device`, held
// when `directory` last read it to its end, by the inode the search took
// with each match; lstat(2) where it knows none (the file system does not
// keep inodes in its entries, or no search has been read to its end). A
// lookup of thousands of names spared: a mount point on an entry hides it,
// but its rename is refused all the same.
IdentityFn IdentityAsRead(const LinuxDirectory& directory, std::uint64_t device);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_FILE_IDENTITY_H_
