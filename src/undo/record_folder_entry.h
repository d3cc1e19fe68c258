// SPDX-License-Identifier: MIT
// What each system gives for keeping the record folder out of a run: the
// folder's path with its links resolved, and the walk over a path's
// folders that finds those whose parent is the current directory. Both the
// path as named and the path resolved are walked, on every system, where
// PassOverTheRecordFolder asks.
#ifndef TARVINE_UNDO_RECORD_FOLDER_ENTRY_H_
#define TARVINE_UNDO_RECORD_FOLDER_ENTRY_H_

#include <string>

#include "directory/run_directory.h"
#include "undo/file_identity.h"

namespace tarvine {

// `path`, absolute, with every link on it resolved for the longest part
// that exists, and the rest as it stands.
std::string Resolved(const std::string& path);

// Passes over, in `directory`, each folder on `path` that is an entry of
// the current directory, `here`.
void PassOverFoldersOn(const std::string& path, const FileIdentity& here,
                       RunDirectory& directory);

}  // namespace tarvine

#endif  // TARVINE_UNDO_RECORD_FOLDER_ENTRY_H_
