// SPDX-License-Identifier: MIT
#include <windows.h>

#include <cwchar>

#include "base/windows_text.h"
#include "undo/record_files.h"
#include "undo/windows_last_error.h"
#include "undo/windows_private_files.h"

namespace tarvine {
namespace {

// Both codes count as absence: the first when only the last part of a path is missing, the second
// when a folder before it is missing.
bool IsAbsent(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// A drive's root ("C:\") or a share's ("\\server\share").
bool IsAbsolute(std::wstring_view path) {
  // The separator after the colon is required: "C:AppData" is relative to the drive's current
  // folder and is turned down. An empty path fails both tests, so a caller may use back() on a
  // path that passed.
  const bool drive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
  return drive || path.substr(0, 2) == L"\\\\";
}

// `path` opened as itself (never through a link) for its facts and its
// security, sharing everything.
HANDLE OpenAsItself(const std::string& path, DWORD access) {
  // Backup semantics are what let CreateFileW open a folder at all, and READ_CONTROL is needed to
  // read the security. Only a link in the last part of the path is opened as itself; links in the
  // folders before it are still followed.
  return CreateFileW(WideFromUtf8(path).c_str(), access | READ_CONTROL | FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

// Owns one handle from CreateFileW, which reports failure as INVALID_HANDLE_VALUE and not as null.
// Every early return closes it; a copy would close it twice, so there is none.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  explicit operator bool() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// Makes `folder` with `security`, its missing parents first; a name there
// already is left for FolderFault to judge.
SystemError MakeFolder(const std::wstring& folder, SECURITY_ATTRIBUTES* security) {
  if (CreateDirectoryW(folder.c_str(), security)) return {};
  DWORD error = GetLastError();
  if (error == ERROR_ALREADY_EXISTS) return {};
  const std::size_t separator = folder.find_last_of(L"\\/");
  // Only a missing parent is worth another try. The recursion ends at a name with no separator
  // left, such as "C:", or with one only at its start.
  if (error != ERROR_PATH_NOT_FOUND || separator == folder.npos || separator == 0) {
    return {static_cast<int>(error)};
  }
  if (const SystemError parent = MakeFolder(folder.substr(0, separator), security);
      parent.failed()) {
    return parent;
  }
  if (CreateDirectoryW(folder.c_str(), security)) return {};
  error = GetLastError();
  // Another process may have made the folder since the first try, which is as good as making it
  // here.
  return {error == ERROR_ALREADY_EXISTS ? 0 : static_cast<int>(error)};
}

}  // namespace

std::optional<std::string> UndoFolderFromEnvironment() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local == nullptr || !IsAbsolute(local)) return std::nullopt;
  std::wstring folder(local);
  // A drive's root already ends in a separator: "D:\" gives "D:\tarvine", while "C:\Users" gets
  // one added first.
  if (folder.back() != L'\\' && folder.back() != L'/') folder += L'\\';
  return Utf8FromWide(folder + L"tarvine");
}

const char* UndoFolderVariable() { return "LOCALAPPDATA"; }

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder + "\\" + name;
}

// An empty result means either that the folder may be used or that it is not there yet. The
// attributes and the security are read from one handle, so both describe the same object even if
// the path is renamed meanwhile.
std::optional<std::string> FolderFault(const std::string& folder) {
  const Handle handle(OpenAsItself(folder, 0));
  if (!handle) {
    const DWORD error = GetLastError();
    if (IsAbsent(error)) return std::nullopt;
    return Failure("cannot read", folder, {static_cast<int>(error)});
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(handle.get(), &information)) {
    return Failure("cannot read", folder, LastError());
  }
  // A link to a folder leads wherever it was made to.
  if ((information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
      (information.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
    return Failure("cannot use", folder, {ERROR_DIRECTORY});
  }
  bool users_alone = false;
  if (const SystemError error = ReadWhetherUsersAlone(handle.get(), users_alone); error.failed()) {
    return Failure("cannot read the security of", folder, error);
  }
  if (!users_alone) return WrittenByOthers(folder);
  return std::nullopt;
}

// Parents that have to be made get the same security as the folder itself. Success does not tell
// that the folder is fit for use, as a file or a link of that name also passes here; FolderFault
// tells that.
SystemError MakePrivateFolder(const std::string& folder) {
  UsersAloneSecurity security(true);
  if (security.attributes() == nullptr) return security.error();
  return MakeFolder(WideFromUtf8(folder), security.attributes());
}

// An absent folder is an empty list and no error. Nothing is filtered: subfolders, temporary files
// and the "." and ".." entries are added too, and names already in the vector stay.
SystemError ListFolder(const std::string& folder, std::vector<std::string>& names) {
  WIN32_FIND_DATAW found{};
  const HANDLE search =
      FindFirstFileExW(WideFromUtf8(InFolder(folder, "*")).c_str(), FindExInfoBasic, &found,
                       FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return {IsAbsent(error) ? 0 : static_cast<int>(error)};
  }
  do {
    names.push_back(Utf8FromWide(found.cFileName));
  } while (FindNextFileW(search, &found));
  // Read before FindClose, which may change the last error. Running out of files is the normal end
  // of the loop; any other code means the list is incomplete.
  const DWORD error = GetLastError();
  FindClose(search);
  return {error == ERROR_NO_MORE_FILES ? 0 : static_cast<int>(error)};
}

// The text goes to a temporary file in the same folder and is then renamed over the final name, so
// a reader finds the old record or the new one, not half of one. Any failure before the rename
// leaves the old record as it was.
std::optional<std::string> WriteWhole(const std::string& folder, const std::string& name,
                                      const std::string& text) {
  const std::string path = InFolder(folder, name);
  // The process in the name: a writer that died leaves a file in no
  // other's way.
  const std::string temporary =
      InFolder(folder, "." + name + "." + std::to_string(GetCurrentProcessId()) + ".tmp");
  UsersAloneSecurity security(false);
  if (security.attributes() == nullptr) {
    return Failure("cannot create", temporary, security.error());
  }
  const std::wstring wide_temporary = WideFromUtf8(temporary);
  // CREATE_NEW matters for the security: Windows ignores the attributes given when it opens a file
  // that exists. Sharing nothing keeps others from opening the file while it is written.
  const HANDLE file = CreateFileW(wide_temporary.c_str(), GENERIC_WRITE, 0, security.attributes(),
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Failure("cannot create", temporary, LastError());
  SystemError error;
  // WriteFile may take fewer bytes than offered, so the loop goes on from what it took. Empty text
  // skips the loop and leaves an empty file.
  for (std::size_t written = 0; written < text.size() && !error.failed();) {
    DWORD n = 0;
    const auto chunk = static_cast<DWORD>(text.size() - written);
    if (!WriteFile(file, text.data() + written, chunk, &n, nullptr)) error = LastError();
    written += n;
  }
  // Closed before the rename, which the unshared handle would block. An earlier write error is
  // kept over one from closing.
  if (!CloseHandle(file) && !error.failed()) error = LastError();
  // A rewrite replaces the record it writes again.
  if (!error.failed() &&
      !MoveFileExW(wide_temporary.c_str(), WideFromUtf8(path).c_str(), MOVEFILE_REPLACE_EXISTING)) {
    error = LastError();
  }
  if (!error.failed()) return std::nullopt;
  // The error is already saved, so the outcome of this removal cannot replace it.
  DeleteFileW(wide_temporary.c_str());
  return Failure("cannot write", path, error);
}

// Failures of the system set `error`; a file that is refused as a record sets `detail` instead.
// The contents are appended to `text`, which may hold a part of them when the result is not kRead.
Read ReadRecordFile(const std::string& path, std::string& text, SystemError& error,
                    std::string& detail) {
  // The same handle is judged and then read, so a file put at this path in between is not what
  // gets read.
  const Handle file(OpenAsItself(path, GENERIC_READ));
  if (!file) {
    error = LastError();
    return IsAbsent(static_cast<DWORD>(error.number)) ? Read::kGone : Read::kFailed;
  }
  BY_HANDLE_FILE_INFORMATION information{};
  if (!GetFileInformationByHandle(file.get(), &information)) {
    error = LastError();
    return Read::kFailed;
  }
  if ((information.dwFileAttributes &
       (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE)) != 0) {
    detail = "not a regular file";
    return Read::kNoRecord;
  }
  bool users_alone = false;
  if (error = ReadWhetherUsersAlone(file.get(), users_alone); error.failed()) {
    return Read::kFailed;
  }
  if (!users_alone) {
    detail = "it may be written by others";
    return Read::kNoRecord;
  }
  char buffer[8192];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) {
      error = LastError();
      return Read::kFailed;
    }
    // A successful read of no bytes is the end of the file.
    if (n == 0) return Read::kRead;
    text.append(buffer, n);
    // Checked after each chunk, so a huge file is given up early instead of being loaded whole. A
    // text of exactly kMaxRecordBytes still passes.
    if (text.size() > kMaxRecordBytes) {
      detail = "larger than any record";
      return Read::kNoRecord;
    }
  }
}

// The outcome is dropped, so a caller cannot tell a removed file from one that stayed.
void RemoveFile(const std::string& path) { DeleteFileW(WideFromUtf8(path).c_str()); }

// The same number that WriteWhole puts into its temporary names.
std::uint64_t ThisProcess() { return GetCurrentProcessId(); }

}  // namespace tarvine
