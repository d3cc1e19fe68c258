// SPDX-License-Identifier: MIT
#include "directory/windows_renames.h"

#include <windows.h>

#include "base/windows_text.h"
#include "directory/windows_errors.h"

namespace tarvine {

void WindowsRenames::Make(RenameRecord& record) {
  // No flag: without MOVEFILE_REPLACE_EXISTING it never replaces, and
  // without MOVEFILE_COPY_ALLOWED it never copies.
  if (calls_.move_file_ex(WideFromUtf8(record.old_name).c_str(),
                          WideFromUtf8(record.new_name).c_str(), 0)) {
    return;
  }
  const auto error = static_cast<int>(GetLastError());
  // The index of names had it free.
  if (NameExists(error)) return record.Refuse(Refusal::kCreatedMeanwhile);
  record.Refuse(Refusal::kSystem, {error});
}

}  // namespace tarvine
