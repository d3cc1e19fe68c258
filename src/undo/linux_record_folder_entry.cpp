// SPDX-License-Identifier: MIT
// The record folder kept out of a run on Linux, found by device and inode
// through every link on its way.
#include <sys/stat.h>

#include <cstdlib>
#include <memory>

#include "undo/record_folder_entry.h"

namespace tarvine {

// As realpath(3) has it.
std::string Resolved(const std::string& path) {
  for (std::size_t end = path.size(); end != std::string::npos && end > 0;
       end = path.rfind('/', end - 1)) {
    const std::unique_ptr<char, decltype(&std::free)> real(
        realpath(path.substr(0, end).c_str(), nullptr), &std::free);
    if (real) return real.get() + path.substr(end);
  }
  return path;
}

// Each parent found by stat through any link on the way.
void PassOverFoldersOn(const std::string& path, const FileIdentity& here,
                       RunDirectory& directory) {
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    const std::size_t slash = folder.rfind('/');
    struct stat parent {};
    if (stat(slash == 0 ? "/" : folder.substr(0, slash).c_str(), &parent) == 0 &&
        parent.st_dev == here.device && parent.st_ino == here.inode) {
      directory.PassOver(folder.substr(slash + 1));
    }
    if (end == std::string::npos) return;
  }
}

}  // namespace tarvine
