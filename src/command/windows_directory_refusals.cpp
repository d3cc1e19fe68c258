// SPDX-License-Identifier: MIT
// The Windows side: the numbers are GetLastError's.
#include <windows.h>

#include <algorithm>

#include "command/directory_refusals.h"
#include "directory/windows_dry_rename.h"

namespace tarvine {

// Lists the errors that count against the directory as a whole: write protection always, access
// denied only when a record was refused with it and the current directory also denies adding a
// file.
std::vector<SystemError> DirectoryWideErrors(const std::vector<RenameRecord>& renames) {
  constexpr SystemError kDenied{ERROR_ACCESS_DENIED};
  const bool refused_denied =
      std::any_of(renames.begin(), renames.end(), [kDenied](const RenameRecord& record) {
        return record.refusal == Refusal::kSystem && record.error == kDenied;
      });
  std::vector<SystemError> errors = {{ERROR_WRITE_PROTECT}};
  // The && opens the directory only after such a refusal.
  if (refused_denied && OpenAndClose(L".", FILE_ADD_FILE) == ERROR_ACCESS_DENIED) {
    errors.push_back(kDenied);
  }
  return errors;
}

}  // namespace tarvine
