// SPDX-License-Identifier: MIT
// The record folder kept out of a run on Windows: each folder on its path
// whose parent is the current directory, told by volume serial and file
// index.
#include "undo/keep_undo_record.h"
#include "undo/record_files.h"

namespace tarvine {

void PassOverTheRecordFolder(RunDirectory& directory) {
  const std::optional<std::string> folder = UndoFolderFromEnvironment();
  const Lookup here = LookUp(".");
  if (!folder || !here.file) return;
  const auto is_here = [&](const std::string& path) {
    const Lookup parent = LookUp(path);
    return parent.file && parent.file->device == here.file->device &&
           parent.file->inode == here.file->inode;
  };
  // From the root's separator, "C:\".
  for (std::size_t end = folder->find_first_of("\\/", 2); end != std::string::npos;) {
    const std::size_t next = folder->find_first_of("\\/", end + 1);
    const std::string parent = folder->substr(0, end + 1);
    if (is_here(parent)) directory.PassOver(folder->substr(end + 1, next - end - 1));
    end = next;
  }
}

}  // namespace tarvine
