// SPDX-License-Identifier: MIT
// The DOS file services on the current Windows directory: its entries as
// FindFirstFileExW lists them, each long name by the 8.3 rule as on Linux,
// and each short name that differs from its long one (Windows' other name
// for an entry whose long name is no 8.3 name) taken in the index, since a
// rename to it is refused as to any name; the rules are the listed
// directory's. The device names are no names a file can be given.
#ifndef TARVINE_DIRECTORY_WINDOWS_DIRECTORY_H_
#define TARVINE_DIRECTORY_WINDOWS_DIRECTORY_H_

#include <windows.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "directory/listed_directory.h"
#include "directory/rename_maker.h"

namespace tarvine {

// The calls that list and look up the directory, each failing as the
// system's does (with GetLastError). Tests replace them to fail as a file
// system would.
struct DirectoryListCalls {
  HANDLE(WINAPI* find_first)
  (LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data, FINDEX_SEARCH_OPS search, LPVOID filter,
   DWORD flags) = ::FindFirstFileExW;
  BOOL(WINAPI* find_next)(HANDLE search, LPWIN32_FIND_DATAW data) = ::FindNextFileW;
  BOOL(WINAPI* find_close)(HANDLE search) = ::FindClose;
  DWORD(WINAPI* get_attributes)(LPCWSTR name) = ::GetFileAttributesW;
};

class WindowsDirectory : public ListedDirectory {
 public:
  explicit WindowsDirectory(std::unique_ptr<RenameMaker> maker = RealRenameMaker(),
                            DirectoryListCalls calls = {})
      : ListedDirectory(std::move(maker)), calls_(calls) {}
  ~WindowsDirectory() override { CloseListing(); }
  WindowsDirectory(const WindowsDirectory&) = delete;
  WindowsDirectory& operator=(const WindowsDirectory&) = delete;

  // As GetFileAttributesW finds it, which is blind to case and finds an
  // entry by its short name too; never a device, nor a name with a path.
  bool HasEntry(std::string_view name) const override;

 protected:
  int OpenListing() override;
  bool NextEntry(ListedEntry& entry, int& error) override;
  void CloseListing() override;
  // Windows tells nothing of a directory's size.
  std::size_t EntriesAtMost() const override { return 0; }
  // The search gives no file ids: the undo record looks each file up.
  bool EntriesCarryTheirIds() const override { return false; }
  int NoSuchEntry() const override { return ERROR_FILE_NOT_FOUND; }
  // Any valid 8.3 name but a device's.
  bool AllowsName(std::string_view name) const override;

 private:
  DirectoryListCalls calls_;
  HANDLE search_ = INVALID_HANDLE_VALUE;  // while a listing is under way
  // FindFirstFileExW hands over the first entry itself: it waits here for
  // the first NextEntry.
  bool first_waiting_ = false;
  WIN32_FIND_DATAW found_{};
  // The last entry's names in UTF-8, which it is handed out in.
  std::string name_;
  std::string short_name_;
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_WINDOWS_DIRECTORY_H_
