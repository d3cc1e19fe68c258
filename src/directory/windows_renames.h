// SPDX-License-Identifier: MIT
// Renames made by Windows: MoveFileExW without MOVEFILE_REPLACE_EXISTING,
// which refuses a new name that any entry has, by its long name or its
// short one and whatever its case, for a file and a directory alike. So it
// never replaces, and needs no claim of the new name first.
#ifndef TARVINE_DIRECTORY_WINDOWS_RENAMES_H_
#define TARVINE_DIRECTORY_WINDOWS_RENAMES_H_

#include <windows.h>

#include "directory/rename_maker.h"

namespace tarvine {

// The call a rename is, failing as the system's does (with GetLastError).
// Tests replace it to fail as a file system would.
struct MoveCalls {
  BOOL(WINAPI* move_file_ex)(LPCWSTR from, LPCWSTR to, DWORD flags) = ::MoveFileExW;
};

class WindowsRenames : public RenameMaker {
 public:
  explicit WindowsRenames(MoveCalls calls = {}) : calls_(calls) {}

  void Make(RenameRecord& record) override;

 private:
  MoveCalls calls_;
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_WINDOWS_RENAMES_H_
