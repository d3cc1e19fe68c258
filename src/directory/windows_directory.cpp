// SPDX-License-Identifier: MIT
#include "directory/windows_directory.h"

#include <windows.h>

#include "base/windows_text.h"
#include "directory/device_names.h"

namespace tarvine {

int WindowsDirectory::OpenListing() {
  CloseListing();
  // FindExInfoStandard, as FindExInfoBasic leaves out the short names.
  search_ = calls_.find_first(L"*", FindExInfoStandard, &found_, FindExSearchNameMatch, nullptr,
                              FIND_FIRST_EX_LARGE_FETCH);
  if (search_ != INVALID_HANDLE_VALUE) {
    first_waiting_ = true;
    return 0;
  }
  const DWORD error = GetLastError();
  // The root of an empty drive has not even "." and "..".
  return error == ERROR_FILE_NOT_FOUND ? 0 : static_cast<int>(error);
}

bool WindowsDirectory::NextEntry(ListedEntry& entry, int& error) {
  error = 0;
  if (search_ == INVALID_HANDLE_VALUE) return false;
  if (!first_waiting_ && !calls_.find_next(search_, &found_)) {
    const DWORD failed = GetLastError();
    if (failed != ERROR_NO_MORE_FILES) error = static_cast<int>(failed);
    return false;
  }
  first_waiting_ = false;
  name_ = Utf8FromWide(found_.cFileName);
  short_name_ = Utf8FromWide(found_.cAlternateFileName);
  entry = {.name = name_, .short_name = short_name_, .id = 0};
  return true;
}

void WindowsDirectory::CloseListing() {
  if (search_ != INVALID_HANDLE_VALUE) calls_.find_close(search_);
  search_ = INVALID_HANDLE_VALUE;
  first_waiting_ = false;
}

bool WindowsDirectory::AllowsName(std::string_view name) const { return !IsDeviceName(name); }

bool WindowsDirectory::HasEntry(std::string_view name) const {
  // A device answers to its name in every folder, and a drive or a path
  // leads out of this one.
  if (IsDeviceName(name) || name.find_first_of("\\/:") != name.npos) return false;
  return calls_.get_attributes(WideFromUtf8(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace tarvine
