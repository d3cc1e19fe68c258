// SPDX-License-Identifier: MIT
// The calls the record folder makes of its system: where the folder is,
// whether it and each record are the user's alone, and the reads and
// writes of its files. The rest of the folder's rules are every system's,
// and so are Failure and WrittenByOthers, the words both sides say.
#ifndef TARVINE_UNDO_RECORD_FILES_H_
#define TARVINE_UNDO_RECORD_FILES_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "directory/system_error.h"

namespace tarvine {

// Far above the largest record a run can write (3000 entries and a long path).
inline constexpr std::size_t kMaxRecordBytes = 1 << 20;

// The folder of the records as the environment names it: on Linux
// $XDG_STATE_HOME/tarvine or ~/.local/state/tarvine, on Windows
// %LOCALAPPDATA%\tarvine; nothing where the variable is unset or names no
// absolute path.
std::optional<std::string> UndoFolderFromEnvironment();

// The variable whose lack leaves no folder: the words of "(HOME is not set)".
const char* UndoFolderVariable();

// `name` in `folder`.
std::string InFolder(const std::string& folder, const std::string& name);

// "WHAT PATH: REASON", the path's bytes safe on a terminal.
std::string Failure(const char* what, const std::string& path, SystemError error);

// "PATH may be written by others", the path's bytes safe on a terminal.
std::string WrittenByOthers(const std::string& path);

// Why the folder, once it exists, is not to be used (it is no folder, or
// not the user's alone); nothing where it is, or is not there at all.
std::optional<std::string> FolderFault(const std::string& folder);

// Makes `folder` and every missing parent, each the user's alone.
SystemError MakePrivateFolder(const std::string& folder);

// The names in `folder`, in no order; none where it does not exist.
SystemError ListFolder(const std::string& folder, std::vector<std::string>& names);

// Writes `text` to `name` in `folder` through a temporary file beside it,
// the user's alone, then moved over what `name` held: nothing, or why not;
// no temporary file is left then.
std::optional<std::string> WriteWhole(const std::string& folder, const std::string& name,
                                      const std::string& text);

// What reading a record file gave.
enum class Read { kRead, kGone, kFailed, kNoRecord };

// The content of the record file `path`, which is never followed as a
// link; `error` says why not for kFailed, `detail` for kNoRecord (no
// regular file, one others may write, one larger than any record).
Read ReadRecordFile(const std::string& path, std::string& text, SystemError& error,
                    std::string& detail);

// Removes the file `path`; another process may have removed it first.
void RemoveFile(const std::string& path);

// The number of this process, which no other running has.
std::uint64_t ThisProcess();

}  // namespace tarvine

#endif  // TARVINE_UNDO_RECORD_FILES_H_
