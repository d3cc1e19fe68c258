// SPDX-License-Identifier: MIT
#include <windows.h>

#include <string>

#include "testing/temporary_directory.h"

namespace tarvine::testing {

std::filesystem::path NewTemporaryFolder() {
  const std::filesystem::path temporary = std::filesystem::temp_directory_path();
  // CreateDirectoryW makes no folder that is there already, so a name taken
  // by a test alongside is passed by.
  for (DWORD number = GetCurrentProcessId() << 8;; ++number) {
    std::filesystem::path folder = temporary / ("tarvine-" + std::to_string(number));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
}

}  // namespace tarvine::testing
