// SPDX-License-Identifier: MIT
#include <aclapi.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/windows_text.h"
#include "testing/temporary_directory.h"
#include "testing/undo_records.h"
#include "undo/undo_store.h"
#include "undo/windows_private_files.h"

namespace tarvine {
namespace {

// Asks the same ReadWhetherUsersAlone that the store's file code relies on, through a handle of
// its own. It opens with READ_CONTROL alone, and backup semantics let it take a folder as well as
// a file.
bool IsUsersAlone(const std::string& path) {
  const HANDLE handle = CreateFileW(WideFromUtf8(path).c_str(), READ_CONTROL,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  EXPECT_NE(INVALID_HANDLE_VALUE, handle) << path;
  bool alone = false;
  EXPECT_FALSE(ReadWhetherUsersAlone(handle, alone).failed());
  CloseHandle(handle);
  return alone;
}

// Lets Everyone write `path` besides what its DACL grants.
void LetEveryoneWrite(const std::string& path) {
  const std::wstring wide = WideFromUtf8(path);
  ACL* dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  // `dacl` points into `descriptor`, so only the descriptor is freed, and not before the new list
  // has been built from it. A failed ASSERT leaves this helper but not the test that called it.
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
            GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                  nullptr, &dacl, nullptr, &descriptor));
  EXPLICIT_ACCESSW everyone{};
  // An array and not a literal, as the call takes a pointer to non-const characters. `everyone`
  // keeps that pointer, so the array must live until SetEntriesInAclW is done.
  wchar_t world[] = L"EVERYONE";
  BuildExplicitAccessWithNameW(&everyone, world, FILE_GENERIC_WRITE, GRANT_ACCESS, NO_INHERITANCE);
  ACL* wider = nullptr;
  // Merges the new entry with the old list into a fresh one, which LocalFree releases below.
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS), SetEntriesInAclW(1, &everyone, dacl, &wider));
  ASSERT_EQ(static_cast<DWORD>(ERROR_SUCCESS),
            SetNamedSecurityInfoW(const_cast<wchar_t*>(wide.c_str()), SE_FILE_OBJECT,
                                  DACL_SECURITY_INFORMATION, nullptr, nullptr, wider, nullptr));
  LocalFree(wider);
  LocalFree(descriptor);
}

TEST(WindowsUndoFolderTest, IsTarvineInAnAbsoluteLocalAppData) {
  const std::optional<std::string> before = UndoFolderFromEnvironment();
  const wchar_t* saved = _wgetenv(L"LOCALAPPDATA");
  // Copied, because changing the variable may invalidate the pointer that _wgetenv returned.
  const std::wstring kept = saved != nullptr ? saved : L"";
  struct Case {
    const wchar_t* local_app_data;
    std::optional<std::string> folder;
  };
  const Case cases[] = {
      {L"C:\\Users\\ana\\AppData\\Local", "C:\\Users\\ana\\AppData\\Local\\tarvine"},
      {L"D:\\", "D:\\tarvine"},
      {L"\\\\server\\share\\ana", "\\\\server\\share\\ana\\tarvine"},
      {L"AppData\\Local", std::nullopt},
      {L"C:AppData", std::nullopt},
      {L"", std::nullopt},
  };
  for (const Case& c : cases) {
    // An empty value removes the variable from the C runtime's environment, so the last case
    // stands for an unset one. For the same reason an empty `kept` restores an unset variable
    // below.
    ASSERT_EQ(0, _wputenv_s(L"LOCALAPPDATA", c.local_app_data));
    EXPECT_EQ(c.folder, UndoFolderFromEnvironment()) << c.local_app_data;
  }
  ASSERT_EQ(0, _wputenv_s(L"LOCALAPPDATA", kept.c_str()));
  // Shows that the restored value gives the folder found at the start.
  EXPECT_EQ(before, UndoFolderFromEnvironment());
}

class WindowsRecordFilesTest : public testing::TemporaryDirectoryTest {
 protected:
  // Lists every entry and not only records, so a temporary file left behind would make the
  // comparisons fail.
  std::vector<std::string> RecordFiles() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }
  FoundRecord Find() const {
    return store_.records().FindLatestNotUndone(IdentityRule::kInode, kHere, kPath);
  }
  // For tests that care only about the reason for a failure; the record's name is dropped.
  std::optional<std::string> Keep(const char* old_name) {
    std::string name;
    return store_.Keep(Record(old_name), name);
  }
  static UndoRecord Record(const char* old_name) {
    return testing::MakeUndoRecord(kHere, kPath,
                                   {testing::MakeUndoEntry(old_name, "X.TXT", {7, 8})});
  }

  static constexpr const char* kPath = "C:\\somewhere";
  // Keep and Find share this identity and path, so the search matches what was kept.
  static constexpr FileIdentity kHere{5, 10};
  // Below a parent that is not there yet.
  std::string folder_ = (std::filesystem::current_path() / "state" / "tarvine").string();
  // Declared after `folder_`, since members are initialised in that order and the store is built
  // from it.
  UndoStore store_{folder_};
};

TEST_F(WindowsRecordFilesTest, KeepsAndRewritesARecordInAFolderOfTheUsersAlone) {
  std::string name;
  ASSERT_EQ(std::nullopt, store_.Keep(Record("A.TXT"), name));
  EXPECT_TRUE(IsUsersAlone(folder_));
  EXPECT_TRUE(IsUsersAlone(folder_ + "\\" + name));
  EXPECT_EQ(std::vector<std::string>{name}, RecordFiles());  // no temporary file beside it

  // Differs from the kept record only in its state, so the equality below holds only if the
  // rewritten text is the one read back.
  UndoRecord undone = Record("A.TXT");
  undone.state = RecordState::kPartlyUndone;
  ASSERT_EQ(std::nullopt, store_.Rewrite(name, undone));
  const FoundRecord found = Find();
  ASSERT_EQ(FoundRecord::Outcome::kFound, found.outcome) << found.detail;
  EXPECT_EQ(undone, found.record);
  // Still the one name: the rewrite replaced the file and added none.
  EXPECT_EQ(std::vector<std::string>{name}, RecordFiles());
}

TEST_F(WindowsRecordFilesTest, KeepsOnlyTheNewestRecords) {
  // With a limit of 3, keeping A, B, C and D leaves three files, and A, the oldest, is the one
  // dropped. Find searches through the fixture's own store, which works on the same folder.
  UndoStore store(folder_, 3);
  std::string first;
  ASSERT_EQ(std::nullopt, store.Keep(Record("A.TXT"), first));
  for (const char* name : {"B.TXT", "C.TXT", "D.TXT"}) {
    std::string kept;
    ASSERT_EQ(std::nullopt, store.Keep(Record(name), kept));
  }
  const std::vector<std::string> files = RecordFiles();
  EXPECT_EQ(3u, files.size());
  EXPECT_EQ(files.end(), std::find(files.begin(), files.end(), first));
  EXPECT_EQ("D.TXT", Find().record.entries[0].old_name.view());
}

// The record is opened up before the folder: once the folder itself is refused, the search reports
// that and the record's own refusal could no longer be seen.
TEST_F(WindowsRecordFilesTest, AFolderOrARecordEveryoneMayWriteIsNeverUsed) {
  std::string name;
  ASSERT_EQ(std::nullopt, store_.Keep(Record("A.TXT"), name));
  LetEveryoneWrite(folder_ + "\\" + name);
  // Makes sure that the wider access took effect, so the refusal below has the cause the test
  // means.
  EXPECT_FALSE(IsUsersAlone(folder_ + "\\" + name));
  const FoundRecord written_by_others = Find();
  EXPECT_EQ(FoundRecord::Outcome::kRefused, written_by_others.outcome);
  EXPECT_EQ("it may be written by others", written_by_others.detail);

  LetEveryoneWrite(folder_);
  const std::string expected = folder_ + " may be written by others";
  // Keeping and finding must give the same reason, word for word.
  EXPECT_EQ(expected, Keep("B.TXT"));
  const FoundRecord in_open_folder = Find();
  EXPECT_EQ(FoundRecord::Outcome::kUnreadable, in_open_folder.outcome);
  EXPECT_EQ(expected, in_open_folder.detail);
  // The refused Keep left nothing behind: only the record from the start is there.
  EXPECT_EQ(1u, RecordFiles().size());
}

TEST_F(WindowsRecordFilesTest, AFileWhereTheFolderShouldBeIsNoFolder) {
  // Only the parent is made as a folder; an empty file then takes the name the store wants for its
  // own. Making the folder alone would not notice, since a name already there counts as made, so
  // the later check has to.
  std::filesystem::create_directories(std::filesystem::path(folder_).parent_path());
  MakeFile(folder_, "");
  const std::optional<std::string> reason = Keep("A.TXT");
  ASSERT_TRUE(reason);
  // Searching backwards from position 0 tests for a prefix. Only the first word is fixed, so the
  // rest of the message may change.
  EXPECT_EQ(0u, reason->rfind("cannot", 0)) << *reason;
}

}  // namespace
}  // namespace tarvine
