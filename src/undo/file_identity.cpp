// SPDX-License-Identifier: MIT
#include "undo/file_identity.h"

namespace tarvine {

bool IsSameFile(const FileIdentity& now, const FileIdentity& then, IdentityRule rule,
                std::uint64_t written) {
  if (rule == IdentityRule::kKeptFacts) {
    return now.size == then.size && now.modified == then.modified && now.born == then.born;
  }
  if (now.born != 0) {
    // Where the record holds no birth (it is of an older version, or of an
    // overlay, written at no known time), a file born after the record was
    // written is not the run's: a file system's clock and the record's
    // agree only on the inode's own, where a camera's clock ahead of it
    // stamps what is kept of a picture.
    const bool another =
        then.born != 0 ? now.born != then.born : written != 0 && now.born > written;
    if (another) return false;
  }
  return now.device == then.device && now.inode == then.inode;
}

bool IsSameDirectory(const FileIdentity& now, const FileIdentity& then, IdentityRule rule) {
  if (then.file_system != 0 && now.file_system != then.file_system) return false;
  return rule == IdentityRule::kKeptFacts || IsSameFile(now, then, rule, 0);
}

bool StillTheFileRenamed(const FileIdentity& now, const FileIdentity& then, IdentityRule rule,
                         std::uint64_t written) {
  if (rule == IdentityRule::kKeptFacts) return now.size == then.size && now.born == then.born;
  return IsSameFile(now, then, rule, written);
}

}  // namespace tarvine
