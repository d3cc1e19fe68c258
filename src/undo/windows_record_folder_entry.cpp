// SPDX-License-Identifier: MIT
// The record folder kept out of a run on Windows: each folder on its path
// whose parent is the current directory, told by volume serial and file
// index, on the path as named and on the path its links and junctions lead
// to. A folder is passed over by the name the disk gives it, since Windows
// finds it by any case of its letters and by its short name.
#include <windows.h>

#include <string_view>

#include "base/windows_text.h"
#include "undo/record_folder_entry.h"
#include "undo/record_files.h"

namespace tarvine {
namespace {

// The name the disk spells the entry `path` with; the last part of `path`
// as it stands where there is no such entry.
std::string DiskSpelling(const std::string& path, std::string_view name) {
  WIN32_FIND_DATAW entry{};
  const HANDLE found = FindFirstFileW(WideFromUtf8(path).c_str(), &entry);
  if (found == INVALID_HANDLE_VALUE) return std::string(name);
  FindClose(found);
  return Utf8FromWide(entry.cFileName);
}

// `path` as the folders it names lead to, through every link and junction
// on it; empty where it cannot be opened.
std::string FinalPath(const std::string& path) {
  const HANDLE file = CreateFileW(WideFromUtf8(path).c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::wstring final_path(MAX_PATH, L'\0');
  DWORD length = 0;
  for (;;) {
    length = GetFinalPathNameByHandleW(file, final_path.data(),
                                       static_cast<DWORD>(final_path.size()), FILE_NAME_NORMALIZED);
    if (length < final_path.size()) break;
    final_path.resize(length);
  }
  CloseHandle(file);
  final_path.resize(length);
  const std::wstring_view prefix = L"\\\\?\\";
  const std::wstring_view unc = L"\\\\?\\UNC\\";
  if (final_path.starts_with(unc)) return Utf8FromWide(L"\\\\" + final_path.substr(unc.size()));
  if (final_path.starts_with(prefix)) return Utf8FromWide(final_path.substr(prefix.size()));
  return Utf8FromWide(final_path);
}

}  // namespace

// Through every link and junction.
std::string Resolved(const std::string& path) {
  for (std::size_t end = path.size(); end != std::string::npos && end > 0;
       end = path.find_last_of("\\/", end - 1)) {
    const std::string final_path = FinalPath(path.substr(0, end));
    if (!final_path.empty()) return final_path + path.substr(end);
  }
  return path;
}

// Each folder by the name the disk spells it with.
void PassOverFoldersOn(const std::string& path, const FileIdentity& here,
                       RunDirectory& directory) {
  // From the root's separator, "C:\".
  for (std::size_t end = path.find_first_of("\\/", 2); end != std::string::npos;) {
    const std::size_t next = path.find_first_of("\\/", end + 1);
    const Lookup parent = LookUp(path.substr(0, end + 1));
    if (parent.file && parent.file->device == here.device && parent.file->inode == here.inode) {
      directory.PassOver(
          DiskSpelling(path.substr(0, next), std::string_view(path).substr(end + 1, next - end - 1)));
    }
    end = next;
  }
}

}  // namespace tarvine
