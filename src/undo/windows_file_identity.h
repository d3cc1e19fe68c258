// SPDX-License-Identifier: MIT
// What Windows tells of a file and of its volume, as the undo's identity
// rules take it: a file is its volume's serial and its file index, with its
// creation time; on FAT and exFAT, whose file indexes are made up at each
// mount, its size and times, and the directory its path on a volume of the
// same serial. The serial tells two cards at one drive letter apart.
#ifndef TARVINE_UNDO_WINDOWS_FILE_IDENTITY_H_
#define TARVINE_UNDO_WINDOWS_FILE_IDENTITY_H_

#include <windows.h>

#include <cstdint>
#include <string_view>

#include "undo/file_identity.h"

namespace tarvine {

// The facts of a volume whose file system GetVolumeInformationByHandleW names
// `file_system` and whose serial is `serial`. ReFS is told by what is kept
// too: its file ids take 128 bits, which GetFileInformationByHandle's index
// cuts to 64 and a record's inode cannot hold.
FileSystemFacts FactsOfVolume(std::wstring_view file_system, DWORD serial);

// `time` in nanoseconds since 1970; 0 for earlier.
std::uint64_t NanosecondsSince1970(const FILETIME& time);

// The file GetFileInformationByHandle described as `information`: its
// volume's serial as its device, its index as its inode, and its creation
// time as its birth.
FileIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& information);

}  // namespace tarvine

#endif  // TARVINE_UNDO_WINDOWS_FILE_IDENTITY_H_
