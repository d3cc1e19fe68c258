// SPDX-License-Identifier: MIT
#include "directory/windows_errors.h"

#include <windows.h>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "base/windows_text.h"

namespace tarvine {
namespace {

// Maps a Windows error number to the DOS code the program works with and to a plain reason. Both
// come from the same row of one constant table, so a number that has a row gets a code and a
// reason that belong together. DosErrorFromWindows and WindowsReason look the row up through RowOf
// and differ in what they do without one: the first answers access denied, the second asks Windows
// for its own message. NameExists compares numbers directly, because the DOS code alone cannot
// tell a taken name from other refusals.
struct ErrorRow {
  DWORD error;
  DosError code;
  const char* reason;
};

// The search takes the first row that fits, so a second row for the same number would never be
// reached. The order of the rows has no other effect.
constexpr ErrorRow kErrors[] = {
    {ERROR_FILE_NOT_FOUND, DosError::kFileNotFound, "the entry is gone"},
    {ERROR_PATH_NOT_FOUND, DosError::kPathNotFound, "the folder is gone"},
    {ERROR_INVALID_DRIVE, DosError::kPathNotFound, "the drive is gone"},
    {ERROR_INVALID_NAME, DosError::kPathNotFound, "not a valid name"},
    {ERROR_BAD_PATHNAME, DosError::kPathNotFound, "not a valid name"},
    {ERROR_FILENAME_EXCED_RANGE, DosError::kPathNotFound, "the name is too long"},
    {ERROR_ACCESS_DENIED, DosError::kAccessDenied, "permission denied"},
    {ERROR_SHARING_VIOLATION, DosError::kAccessDenied, "in use by another program"},
    {ERROR_LOCK_VIOLATION, DosError::kAccessDenied, "locked by another program"},
    {ERROR_ALREADY_EXISTS, DosError::kAccessDenied, "created by another program meanwhile"},
    {ERROR_FILE_EXISTS, DosError::kAccessDenied, "created by another program meanwhile"},
    {ERROR_BAD_DEV_TYPE, DosError::kAccessDenied, "the name of a device"},
    {ERROR_DIR_NOT_EMPTY, DosError::kAccessDenied, "the folder is not empty"},
    {ERROR_DISK_FULL, DosError::kAccessDenied, "the volume is full"},
    {ERROR_HANDLE_DISK_FULL, DosError::kAccessDenied, "the volume is full"},
    {ERROR_NOT_SUPPORTED, DosError::kAccessDenied, "the file system does not support it"},
    {ERROR_NOT_SAME_DEVICE, DosError::kNotSameDevice, "on another device"},
    {ERROR_WRITE_PROTECT, DosError::kWriteProtected, "the volume is write-protected"},
    {ERROR_NOT_READY, DosError::kIoError, "the drive is not ready"},
    {ERROR_CRC, DosError::kIoError, "an input/output error"},
    {ERROR_WRITE_FAULT, DosError::kIoError, "an input/output error"},
    {ERROR_READ_FAULT, DosError::kIoError, "an input/output error"},
    {ERROR_GEN_FAILURE, DosError::kIoError, "an input/output error"},
    {ERROR_IO_DEVICE, DosError::kIoError, "an input/output error"},
    {ERROR_FILE_CORRUPT, DosError::kIoError, "the file system is corrupt"},
    {ERROR_UNEXP_NET_ERR, DosError::kIoError, "the network connection failed"},
    {ERROR_NETNAME_DELETED, DosError::kIoError, "the network connection failed"},
};

// The pointer is into the constant table, so it stays valid and is not to be freed. A number
// without a row gives null, which both callers test before they read the row.
const ErrorRow* RowOf(int error) {
  const auto row = std::find_if(std::begin(kErrors), std::end(kErrors), [error](const ErrorRow& r) {
    return r.error == static_cast<DWORD>(error);
  });
  return row != std::end(kErrors) ? row : nullptr;
}

// The system's message for `error`, in English where it has one, without
// its closing full stop and line break.
std::string SystemMessage(int error) {
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call allocates the text and stores its address here.
  // That is why the address of this pointer is passed, cast to the buffer type.
  wchar_t* message = nullptr;
  // System messages may hold placeholders such as %1. No arguments are passed, so
  // FORMAT_MESSAGE_IGNORE_INSERTS is needed to leave them as they are.
  const auto format = [&message, error](DWORD language) {
    return FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), language, reinterpret_cast<wchar_t*>(&message), 0,
        nullptr);
  };
  DWORD length = format(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
  // A length of 0 means the call failed, as it does where the English messages are not installed,
  // so the default language is tried next.
  if (length == 0) length = format(MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT));
  if (length == 0) return "system error " + std::to_string(error);
  std::wstring_view text(message, length);
  // "Incorrect function." followed by a carriage return and a line feed loses its last three
  // characters. The test for empty comes first because back() needs a character.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.')) {
    text.remove_suffix(1);
  }
  // The view points into the buffer Windows allocated, so the text must be converted before
  // LocalFree.
  std::string reason = Utf8FromWide(text);
  LocalFree(message);
  return reason;
}

}  // namespace

DosError DosErrorFromWindows(int error) {
  const ErrorRow* row = RowOf(error);
  return row != nullptr ? row->code : DosError::kAccessDenied;
}

std::string WindowsReason(int error) {
  const ErrorRow* row = RowOf(error);
  return row != nullptr ? row->reason : SystemMessage(error);
}

// Both numbers become kAccessDenied in the table, so a caller has to ask this with the Windows
// number, before it is turned into a DOS code.
bool NameExists(int error) { return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS; }

}  // namespace tarvine
