// SPDX-License-Identifier: MIT
// A dry run's rename on Windows: what would refuse a rename of an entry of
// the current directory to a free name beside it, as far as it can be known
// without writing, and what only trying can tell. The facts are read by
// calls that change nothing, the only calls a dry run's renames are given:
// the volume's flags, the entry's attributes, opens of the directory and of
// the entry with the rights a rename needs (letting every other program
// share them, closed at once) and the free space. The first fact that
// refuses gives the error the rename itself would fail with; a fact that
// cannot be read refuses the rename where its error means a refusal, and
// otherwise leaves the dry run unable to tell.
//
// Neither read-only attribute is a fact: Windows does not honour it on a
// directory, and renames a read-only file as any other (it refuses only to
// write or delete one).
#ifndef TARVINE_DIRECTORY_WINDOWS_DRY_RENAME_H_
#define TARVINE_DIRECTORY_WINDOWS_DRY_RENAME_H_

#include <windows.h>

#include "directory/rename_maker.h"
#include "directory/rename_record.h"

namespace tarvine {

// Opens the existing entry `name` (a link itself, not what it leads to)
// with `access`, sharing it with every other program, and closes it at
// once: 0, or the error of the open. Nothing is made or changed.
DWORD OpenAndClose(LPCWSTR name, DWORD access);

// The calls the facts are read with, each failing as the system's does
// (with GetLastError, or its error for open_and_close). There is none that
// writes. Tests replace them to fail as a file system would.
struct WindowsFactCalls {
  BOOL(WINAPI* get_volume_information)
  (LPCWSTR root, LPWSTR name, DWORD name_size, LPDWORD serial, LPDWORD longest_name, LPDWORD flags,
   LPWSTR file_system, DWORD file_system_size) = ::GetVolumeInformationW;
  DWORD(WINAPI* get_attributes)(LPCWSTR name) = ::GetFileAttributesW;
  DWORD (*open_and_close)(LPCWSTR name, DWORD access) = OpenAndClose;
  BOOL(WINAPI* get_disk_free_space)
  (LPCWSTR directory, PULARGE_INTEGER available, PULARGE_INTEGER total,
   PULARGE_INTEGER free) = ::GetDiskFreeSpaceExW;
};

// Renames nothing: refuses each rename as the system would for every reason
// known without trying, and lets the rest through, marked where only trying
// can tell. The directory's own rules decide the rest, so a dry run refuses
// what a real one would.
class WindowsDryRenames : public RenameMaker {
 public:
  explicit WindowsDryRenames(WindowsFactCalls calls = {}) : calls_(calls) {}

  void Make(RenameRecord& record) override;

 private:
  WindowsFactCalls calls_;
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_WINDOWS_DRY_RENAME_H_
