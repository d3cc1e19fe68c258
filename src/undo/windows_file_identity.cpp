// SPDX-License-Identifier: MIT
#include "undo/windows_file_identity.h"

#include <cwctype>
#include <string>

#include "base/windows_text.h"
#include "undo/windows_last_error.h"

namespace tarvine {
namespace {

// FILETIME counts 100 nanoseconds from 1601.
constexpr std::uint64_t kTicksTo1970 = 116444736000000000u;

bool SameLetters(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towupper(a[i]) != std::towupper(b[i])) return false;
  }
  return true;
}

// Whether a file's 64-bit index tells it from one mount to the next: FAT
// and exFAT make theirs up at each mount, and ReFS's ids take 128 bits.
bool IndexesAreKept(std::wstring_view file_system) {
  for (const std::wstring_view other : {L"FAT", L"FAT12", L"FAT16", L"FAT32", L"exFAT", L"ReFS"}) {
    if (SameLetters(file_system, other)) return false;
  }
  return true;
}

// `path` opened for its facts alone: no access beyond its attributes,
// shared with every other opener, a folder or a link as itself.
HANDLE OpenForFacts(const std::wstring& path) {
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// The current directory's path; empty where it cannot be asked.
std::wstring CurrentPath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);
  }
}

}  // namespace

FileSystemFacts FactsOfVolume(std::wstring_view file_system, DWORD serial) {
  const IdentityRule rule =
      IndexesAreKept(file_system) ? IdentityRule::kInode : IdentityRule::kKeptFacts;
  return {.rule = rule, .births_kept = true, .identity = serial};
}

std::uint64_t NanosecondsSince1970(const FILETIME& time) {
  const std::uint64_t ticks = std::uint64_t{time.dwHighDateTime} << 32 | time.dwLowDateTime;
  return ticks < kTicksTo1970 ? 0 : (ticks - kTicksTo1970) * 100;
}

FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return {.device = information.dwVolumeSerialNumber,
          .inode = std::uint64_t{information.nFileIndexHigh} << 32 | information.nFileIndexLow,
          .size = std::uint64_t{information.nFileSizeHigh} << 32 | information.nFileSizeLow,
          .modified = NanosecondsSince1970(information.ftLastWriteTime),
          .born = NanosecondsSince1970(information.ftCreationTime)};
}

FileSystemFacts FileSystemHere() {
  // By the folder's handle, not its volume's root: a volume mounted in a
  // folder has no drive root of its own.
  const HANDLE here = OpenForFacts(L".");
  if (here == INVALID_HANDLE_VALUE) return {.error = LastError()};
  DWORD serial = 0;
  wchar_t file_system[MAX_PATH + 1] = L"";
  const bool told = GetVolumeInformationByHandleW(here, nullptr, 0, &serial, nullptr, nullptr,
                                                  file_system, MAX_PATH + 1) != 0;
  const SystemError error = told ? SystemError{} : LastError();
  CloseHandle(here);
  if (!told) return {.error = error};
  return FactsOfVolume(file_system, serial);
}

Lookup LookUp(std::string_view path) {
  const HANDLE file = OpenForFacts(WideFromUtf8(path));
  if (file == INVALID_HANDLE_VALUE) return {std::nullopt, LastError()};
  BY_HANDLE_FILE_INFORMATION information{};
  const bool read = GetFileInformationByHandle(file, &information) != 0;
  const SystemError error = read ? SystemError{} : LastError();
  CloseHandle(file);
  if (!read) return {std::nullopt, error};
  // A folder mounted on the name is its own entry here (a reparse point,
  // opened as itself), which a rename moves; and no name is ever claimed.
  return {IdentityOf(information), {}};
}

Lookup CurrentDirectory(const FileSystemFacts& file_system) {
  Lookup here = LookUp(".");
  if (!here.file) return here;
  // Its creation time is left out: its file index tells it (NTFS's holds a
  // sequence number, which a record of the volume's table used again
  // changes), and wine reports a folder's as the time of its last change.
  FileIdentity& directory = *here.file;
  directory = {
      .device = directory.device, .inode = directory.inode, .file_system = file_system.identity};
  return here;
}

DirectoryHere LookAtTheDirectoryHere() {
  DirectoryHere here;
  here.file_system = FileSystemHere();
  const Lookup directory = CurrentDirectory(here.file_system);
  const std::wstring path = CurrentPath();
  if (!directory.file) {
    here.error = directory.error;
  } else if (path.empty()) {
    here.error = LastError();
  } else {
    here.identity = *directory.file;
    here.path = Utf8FromWide(path);
  }
  return here;
}

}  // namespace tarvine
