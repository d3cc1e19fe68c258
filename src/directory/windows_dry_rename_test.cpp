// SPDX-License-Identifier: MIT
#include "directory/windows_dry_rename.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace tarvine {
namespace {

// What each call of the fake answers: 0 for success, else the error it
// fails with.
struct Answers {
  // Checked before the flags: when it is set, the call fails and volume_flags is not handed over.
  DWORD volume_error = 0;
  DWORD volume_flags = 0;
  DWORD attributes_error = 0;
  // An ordinary file, so by default the directory is asked for the right to add a file.
  DWORD attributes = FILE_ATTRIBUTE_ARCHIVE;
  DWORD add_error = 0;     // of opening "." to add an entry
  DWORD delete_error = 0;  // of opening the entry for deletion
  DWORD space_error = 0;
  // 1 GiB, far above the 64 KiB under which the dry run warns of a full volume.
  ULONGLONG available = 1ull << 30;
};
// Shared with the fakes, which are plain functions. Each test that changes it sets it back to the
// defaults.
Answers answers;
DWORD add_access = 0;  // what the directory was opened for
// The places the volume's facts were asked of.
std::wstring volume_asked;
std::wstring space_asked;

BOOL WINAPI FakeVolume(LPCWSTR root, LPWSTR, DWORD, LPDWORD, LPDWORD, LPDWORD flags, LPWSTR, DWORD) {
  // A null root is noted as an empty string, since a std::wstring cannot be made from a null
  // pointer.
  volume_asked = root == nullptr ? L"" : root;
  if (answers.volume_error != 0) {
    SetLastError(answers.volume_error);
    return FALSE;
  }
  *flags = answers.volume_flags;
  return TRUE;
}
DWORD WINAPI FakeAttributes(LPCWSTR) {
  // A real call has no separate error result: INVALID_FILE_ATTRIBUTES marks the failure and
  // GetLastError gives the reason, which the fake must imitate.
  if (answers.attributes_error == 0) return answers.attributes;
  SetLastError(answers.attributes_error);
  return INVALID_FILE_ATTRIBUTES;
}
// Tells the two opens of Make apart by name: "." is the directory, anything else the entry. The
// error is the return value here, not the last error, as with OpenAndClose.
DWORD FakeOpen(LPCWSTR name, DWORD access) {
  if (std::wstring(name) != L".") return answers.delete_error;
  add_access = access;
  return answers.add_error;
}
BOOL WINAPI FakeSpace(LPCWSTR directory, PULARGE_INTEGER available, PULARGE_INTEGER,
                      PULARGE_INTEGER) {
  space_asked = directory == nullptr ? L"" : directory;
  if (answers.space_error != 0) {
    SetLastError(answers.space_error);
    return FALSE;
  }
  // Fills in this value alone, as Make passes null for the other two.
  available->QuadPart = answers.available;
  return TRUE;
}

// All the replaceable calls are faked, but Make still finds the volume's root with the real
// GetVolumePathNameW, so the tests need a current directory whose volume can be told.
constexpr WindowsFactCalls kFakes{.get_volume_information = FakeVolume,
                                  .get_attributes = FakeAttributes,
                                  .open_and_close = FakeOpen,
                                  .get_disk_free_space = FakeSpace};

// Make asks in a fixed order: volume, attributes, directory, entry, free space. Cases with two
// errors pin down which one counts. A write-protected volume is met before the entry in use and
// gives the error. ERROR_NOT_SUPPORTED refuses nothing and is only remembered, so
// ERROR_LOCK_VIOLATION, met later, still refuses. In the last case 4096 bytes are below 65536,
// hence Caution::kFull.
TEST(WindowsDryRenameTest, RefusesWhatTheSystemWouldAndCautionsWhereOnlyTryingTells) {
  const struct {
    const char* name;
    Answers answers;
    Refusal refusal;
    int error;  // of the refusal, or of the caution kCannotTell
    Caution caution;
  } cases[] = {
      {"nothing in the way", {}, Refusal::kNone, 0, Caution::kNone},
      {"a read-only file is renamed as any",
       {.attributes = FILE_ATTRIBUTE_READONLY},
       Refusal::kNone,
       0,
       Caution::kNone},
      {"write-protected volume",
       {.volume_flags = FILE_READ_ONLY_VOLUME, .delete_error = ERROR_SHARING_VIOLATION},
       Refusal::kSystem,
       ERROR_WRITE_PROTECT,
       Caution::kNone},
      {"the entry gone",
       {.attributes_error = ERROR_FILE_NOT_FOUND, .delete_error = ERROR_FILE_NOT_FOUND},
       Refusal::kSystem,
       ERROR_FILE_NOT_FOUND,
       Caution::kNone},
      {"no right to add to the directory",
       {.add_error = ERROR_ACCESS_DENIED},
       Refusal::kSystem,
       ERROR_ACCESS_DENIED,
       Caution::kNone},
      {"in use by another program",
       {.delete_error = ERROR_SHARING_VIOLATION},
       Refusal::kSystem,
       ERROR_SHARING_VIOLATION,
       Caution::kNone},
      {"no right to the entry",
       {.delete_error = ERROR_ACCESS_DENIED},
       Refusal::kSystem,
       ERROR_ACCESS_DENIED,
       Caution::kNone},
      {"a refusal wins over a fact unread",
       {.volume_error = ERROR_NOT_SUPPORTED, .delete_error = ERROR_LOCK_VIOLATION},
       Refusal::kSystem,
       ERROR_LOCK_VIOLATION,
       Caution::kNone},
      {"the volume's flags unread",
       {.volume_error = ERROR_NOT_SUPPORTED},
       Refusal::kNone,
       ERROR_NOT_SUPPORTED,
       Caution::kCannotTell},
      {"the open of the entry failing otherwise",
       {.delete_error = ERROR_GEN_FAILURE},
       Refusal::kNone,
       ERROR_GEN_FAILURE,
       Caution::kCannotTell},
      {"the free space unread",
       {.space_error = ERROR_NOT_READY},
       Refusal::kNone,
       ERROR_NOT_READY,
       Caution::kCannotTell},
      {"a full volume", {.available = 4096}, Refusal::kNone, 0, Caution::kFull},
  };
  for (const auto& c : cases) {
    // Replaces the whole struct, so no error of the case before carries over.
    answers = c.answers;
    // A new record each time, since Make writes only what it finds out and a case with nothing in
    // the way leaves the record as it came.
    RenameRecord record{.old_name = "A.TXT", .new_name = "B.TXT"};
    WindowsDryRenames(kFakes).Make(record);
    EXPECT_EQ(c.refusal, record.refusal) << "case " << c.name;
    EXPECT_EQ(c.error, record.error.number) << "case " << c.name;
    EXPECT_EQ(c.caution, record.caution) << "case " << c.name;
  }
  answers = {};
}

// A directory gains a subdirectory by a different right than a file, so the kind read from the
// attributes has to reach the open of ".".
TEST(WindowsDryRenameTest, AsksTheDirectoryForTheRightToAddAnEntryOfItsKind) {
  const struct {
    DWORD attributes;
    DWORD access;
  } cases[] = {
      {FILE_ATTRIBUTE_ARCHIVE, FILE_ADD_FILE},
      {FILE_ATTRIBUTE_DIRECTORY, FILE_ADD_SUBDIRECTORY},
  };
  for (const auto& c : cases) {
    answers = {.attributes = c.attributes};
    RenameRecord record{.old_name = "A", .new_name = "B"};
    WindowsDryRenames(kFakes).Make(record);
    // The cases expect different rights, so a value left over from the first would fail the
    // second.
    EXPECT_EQ(c.access, add_access) << "case " << c.attributes;
  }
  answers = {};
}

// Another volume may be mounted in a folder of the current drive: the
// directory's own volume is the one a rename meets.
TEST(WindowsDryRenameTest, AsksTheDirectorysOwnVolumeNotTheCurrentDrives) {
  RenameRecord record{.old_name = "A.TXT", .new_name = "B.TXT"};
  // The answers are at their defaults here, which matters for the free space: it is asked for only
  // when nothing refuses and every earlier fact was read.
  WindowsDryRenames(kFakes).Make(record);
  wchar_t root[MAX_PATH + 1] = L"";
  // The expected root comes from the same system call Make uses, so the test holds wherever it is
  // run.
  ASSERT_TRUE(GetVolumePathNameW(L".", root, MAX_PATH + 1));
  EXPECT_EQ(std::wstring(root), volume_asked);
  EXPECT_EQ(L".", space_asked);
}

}  // namespace
}  // namespace tarvine
