// SPDX-License-Identifier: MIT
#include "directory/windows_dry_rename.h"

#include <windows.h>

#include <string>

#include "base/windows_text.h"

namespace tarvine {
namespace {

// A rename that needs a new cluster for the directory's names may not get
// one from so little, as the file system keeps room of its own below what
// it reports free.
constexpr ULONGLONG kFewBytes = 64 * 1024;

// Whether a fact that could not be read for `error` tells that the rename
// would be refused for it too: the rename meets the same rights, the same
// other programs, the same volume, and a name gone is gone for it too.
bool MeansRefusal(int error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return true;
    default:
      return false;
  }
}

// The root of the current directory's volume ("C:\\", or the folder a volume
// is mounted in), which GetVolumeInformationW must be given; empty where it
// cannot be told.
std::wstring VolumeRootHere() {
  std::wstring root(MAX_PATH + 1, L'\0');
  if (!GetVolumePathNameW(L".", root.data(), static_cast<DWORD>(root.size()))) return {};
  root.resize(root.find(L'\0'));
  return root;
}

}  // namespace

DWORD OpenAndClose(LPCWSTR name, DWORD access) {
  // FILE_FLAG_BACKUP_SEMANTICS opens a directory too.
  const HANDLE opened = CreateFileW(
      name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(opened);
  return 0;
}

void WindowsDryRenames::Make(RenameRecord& record) {
  int unread = 0;  // the first fact's error that refuses nothing
  // Whether `error` of reading a fact refuses the rename, which it then is.
  const auto refuses = [&record, &unread](DWORD error) {
    const auto number = static_cast<int>(error);
    if (number == 0) return false;
    if (MeansRefusal(number)) {
      record.Refuse(Refusal::kSystem, {number});
      return true;
    }
    if (unread == 0) unread = number;
    return false;
  };
  // The volume the directory is on, not the current drive's: another may
  // be mounted in a folder of it.
  const std::wstring volume = VolumeRootHere();
  DWORD volume_flags = 0;
  if (volume.empty()) {
    if (refuses(GetLastError())) return;
  } else if (!calls_.get_volume_information(volume.c_str(), nullptr, 0, nullptr, nullptr,
                                            &volume_flags, nullptr, 0)) {
    if (refuses(GetLastError())) return;
  } else if ((volume_flags & FILE_READ_ONLY_VOLUME) != 0) {
    return record.Refuse(Refusal::kSystem, {ERROR_WRITE_PROTECT});
  }
  const std::wstring name = WideFromUtf8(record.old_name);
  const DWORD attributes = calls_.get_attributes(name.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES && refuses(GetLastError())) return;
  const bool directory =
      attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  // The new name is an entry the directory gains, of the entry's kind.
  if (refuses(calls_.open_and_close(L".", directory ? FILE_ADD_SUBDIRECTORY : FILE_ADD_FILE))) {
    return;
  }
  // A rename opens the entry for deletion, which another program holding
  // it without FILE_SHARE_DELETE refuses.
  if (refuses(calls_.open_and_close(name.c_str(), DELETE))) return;
  if (unread != 0) {
    record.caution = Caution::kCannotTell;
    record.error = {unread};
    return;
  }
  ULARGE_INTEGER available{};
  if (!calls_.get_disk_free_space(L".", &available, nullptr, nullptr)) {
    record.caution = Caution::kCannotTell;
    record.error = {static_cast<int>(GetLastError())};
  } else if (available.QuadPart < kFewBytes) {
    record.caution = Caution::kFull;
  }
}

}  // namespace tarvine
