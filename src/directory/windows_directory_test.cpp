// SPDX-License-Identifier: MIT
#include "directory/windows_directory.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/windows_text.h"
#include "directory/windows_dry_rename.h"
#include "directory/windows_renames.h"
#include "testing/dos_name_helpers.h"
#include "testing/temporary_directory.h"

namespace tarvine {
namespace {

namespace fs = std::filesystem;

// Runs a WindowsDirectory on real files in a temporary directory, which is the current one, so
// names are given without a path. A test makes entries, searches or renames through the class,
// then compares the DOS code returned, the record kept in renames() and what is left on disk.
// Errors a real disk will not give on demand come from replacement calls, which read the error to
// fail with from variables of the namespace. Those variables are set before the directory is used,
// as the replacements are plain function pointers and carry no state.
class WindowsDirectoryTest : public testing::TemporaryDirectoryTest {
 protected:
  // The short name Windows gave `name`; empty where it gave none.
  static std::string ShortName(const std::string& name) {
    // Zeroed, so that a search that fails, which EXPECT_NE records without stopping, yields an
    // empty short name and not stray memory.
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW(WideFromUtf8(name).c_str(), &found);
    EXPECT_NE(INVALID_HANDLE_VALUE, search) << name;
    FindClose(search);
    return Utf8FromWide(found.cAlternateFileName);
  }
};

// Of the nine entries made, four are valid 8.3 names (b.txt, A.TXT, README, SUBDIR), four are
// counted as unlisted (long-name.text, "with blank", TWO.DOTS.X and the one with the accent), and
// .profile is in neither group.
TEST_F(WindowsDirectoryTest, ListsOnlyValidLongNamesInTheSystemsOrder) {
  for (const char* name :
       {"b.txt", "A.TXT", ".profile", "long-name.text", "with blank", "TWO.DOTS.X", "README"}) {
    MakeFile(name);
  }
  // Given a short name of ASCII characters by the system.
  CloseHandle(CreateFileW(L"\u00e9.TXT", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  fs::create_directory("SUBDIR");
  std::vector<std::string> system_order;
  // The order is the file system's own, so the expected one is read from it and not written down
  // here.
  for (const auto& entry : fs::directory_iterator(".")) {
    const std::string name = entry.path().filename().string();
    if (name == "b.txt" || name == "A.TXT" || name == "README" || name == "SUBDIR") {
      system_order.push_back(name);
    }
  }
  WindowsDirectory files;
  EXPECT_EQ(system_order, testing::FoundNames(files, "*.*"));
  // The long names that are no 8.3 names, whatever short names they have;
  // not the dotfile, nor "." and "..".
  EXPECT_EQ(4, files.unlisted_names());
  // A mask without a dot finds only names without an extension: README and SUBDIR stay, in the
  // order they had.
  std::erase_if(system_order, [](const std::string& name) { return name.find('.') != name.npos; });
  EXPECT_EQ(system_order, testing::FoundNames(files, "*"));
}

// A search by mask must not narrow what counts as taken: the short name ends in .JPE, so one round
// searches with its own extension and the other with a different one.
TEST_F(WindowsDirectoryTest, AnotherEntrysShortNameIsTakenWhateverItsExtension) {
  MakeFile("A.JPE", "a");
  MakeFile("A.TXT", "a");
  MakeFile("holiday picture.jpeg", "long");
  const std::string short_name = ShortName("holiday picture.jpeg");
  // The system cuts "jpeg" to three letters and puts it in capitals, which makes the first mask
  // match the short name's extension.
  ASSERT_EQ(".JPE", short_name.substr(short_name.find('.'))) << short_name;
  for (const char* mask : {"*.JPE", "*.TXT"}) {
    // A new directory for each mask, so that the index is read afresh and renames() holds this
    // round's record alone.
    WindowsDirectory files;
    SearchRecord record;
    ASSERT_EQ(DosError::kNone, files.FindFirst(mask, record)) << "case " << mask;
    // Skipping the asterisk leaves the extension: "*.JPE" gives ".JPE", so the old name is
    // "A.JPE", an entry the mask finds.
    const std::string old_name = std::string("A") + (mask + 1);
    const AcceptedRename rename{Text<12>(old_name), Text<12>(short_name)};
    ASSERT_EQ(DosError::kNone, files.PrepareRenames({rename})) << "case " << mask;
    EXPECT_EQ(DosError::kAccessDenied, files.Rename(old_name, short_name)) << "case " << mask;
    ASSERT_EQ(1u, files.renames().size());
    EXPECT_EQ(Refusal::kTaken, files.renames()[0].refusal) << "case " << mask;
    // The record names the entry in the way by its short name, though its long name is the one on
    // disk.
    EXPECT_EQ(short_name, files.renames()[0].taken_by.view()) << "case " << mask;
  }
  // A refused rename must leave both the file in the way and the file to be renamed as they were.
  EXPECT_EQ("long", Content("holiday picture.jpeg"));
  EXPECT_EQ("a", Content("A.JPE"));
}

// The steps build on each other: the five refusals must leave A.TXT, B.TXT and DIR in place for
// the three renames after them, and the last of these needs A.TXT to have moved to C.TXT first.
TEST_F(WindowsDirectoryTest, RenamesAndNeverReplacesAFileOrADirectory) {
  MakeFile("A.TXT", "a");
  MakeFile("B.TXT", "b");
  fs::create_directory("DIR");
  WindowsDirectory files;
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "b.txt"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "DIR"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("DIR", "B.TXT"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "a.txt"));  // its own name
  EXPECT_EQ(DosError::kNone, files.Rename("A.TXT", "C.TXT"));
  EXPECT_EQ(DosError::kNone, files.Rename("DIR", "NEWDIR"));
  EXPECT_EQ(DosError::kNone, files.Rename("B.TXT", "a.txt"));  // A.TXT's old name is free again
  EXPECT_EQ("a", Content("C.TXT"));
  EXPECT_EQ("b", Content("a.txt"));
  // The new name keeps the case it was asked for in, so the entry is "a.txt", not "A.TXT".
  EXPECT_EQ((std::set<std::string>{"C.TXT", "NEWDIR", "a.txt"}), Listing());
}

TEST_F(WindowsDirectoryTest, ANameCreatedByAnotherProgramMeanwhileIsNotReplaced) {
  MakeFile("A.TXT", "mine");
  WindowsDirectory files;
  SearchRecord record;
  // The search reads the directory into the index now. Without it the file made next could be in
  // the index, and the refusal would be for a taken name.
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.*", record));
  MakeFile("b.txt", "theirs");  // after the directory was read
  // Asked for in capitals though the other file is "b.txt", as the system's own check is blind to
  // case too.
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ(Refusal::kCreatedMeanwhile, files.renames()[0].refusal);
  EXPECT_EQ("mine", Content("A.TXT"));
  EXPECT_EQ("theirs", Content("b.txt"));
}

TEST_F(WindowsDirectoryTest, ADevicesNameIsNoNewNameAndNoEntry) {
  MakeFile("A.TXT", "a");
  WindowsDirectory files;
  // With and without an extension, and in capitals, small letters and both, since none of these
  // makes a device's name an ordinary one.
  for (const char* name : {"NUL.TXT", "con", "Aux.Doc", "COM1", "LPT9.TXT", "PRN"}) {
    EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", name)) << "case " << name;
    EXPECT_EQ(Refusal::kDeviceName, files.renames().back().refusal) << "case " << name;
    EXPECT_FALSE(files.HasEntry(name)) << "case " << name;
  }
  // COM0 is not among the device names, so it is allowed. That this rename works also shows A.TXT
  // outlived the six refusals.
  EXPECT_EQ(DosError::kNone, files.Rename("A.TXT", "COM0.TXT"));
  EXPECT_EQ((std::set<std::string>{"COM0.TXT"}), Listing());
}

TEST_F(WindowsDirectoryTest, HasEntryFindsAnyEntryButNeverOneOutsideTheFolder) {
  MakeFile("A.TXT");
  MakeFile("a long name.txt");
  fs::create_directory("SUB");
  MakeFile("SUB/INNER.TXT");
  WindowsDirectory files;
  for (const char* name : {"A.TXT", "a.txt", "a long name.txt", "SUB"}) {
    EXPECT_TRUE(files.HasEntry(name)) << "case " << name;
  }
  // SUB/INNER.TXT exists, so only the check for separators keeps it out; "C:" falls to the same
  // check by its colon. The asterisk passes that check, and the system finds no entry of that
  // name.
  for (const char* name :
       {"B.TXT", "SUB\\INNER.TXT", "SUB/INNER.TXT", "C:", "..\\directory", "*", ""}) {
    EXPECT_FALSE(files.HasEntry(name)) << "case " << name;
  }
}

// A file held open by another program that does not share its deletion,
// which a rename needs.
class HeldOpen {
 public:
  // Shares reading only, so any later open for deletion fails with ERROR_SHARING_VIOLATION while
  // this object lives. OPEN_EXISTING keeps a mistyped name from making a new file.
  explicit HeldOpen(const char* name)
      : handle_(CreateFileW(WideFromUtf8(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr)) {}
  ~HeldOpen() { CloseHandle(handle_); }
  // A copy would close the same handle a second time.
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  // The constructor cannot report a failed open, so a test must ask here before it relies on the
  // file being held.
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST_F(WindowsDirectoryTest, AFileInUseIsRefusedAndADryRunForeseesIt) {
  MakeFile("A.TXT", "a");
  MakeFile("B.TXT", "b");
  const HeldOpen held("A.TXT");
  ASSERT_TRUE(held.held());
  // The dry run has to come first: it leaves B.TXT on disk for the real run to rename. The other
  // way round, B.TXT would be gone by the time of the dry run.
  for (const bool dry_run : {true, false}) {
    WindowsDirectory files(dry_run ? DryRenameMaker() : RealRenameMaker());
    EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "X.TXT")) << "dry " << dry_run;
    EXPECT_EQ(Refusal::kSystem, files.renames()[0].refusal) << "dry " << dry_run;
    // Both runs must give the same number: the dry run gets it from opening the entry for
    // deletion, the real one from the rename.
    EXPECT_EQ(ERROR_SHARING_VIOLATION, files.renames()[0].error.number) << "dry " << dry_run;
    EXPECT_EQ(DosError::kNone, files.Rename("B.TXT", "Y.TXT")) << "dry " << dry_run;
  }
  EXPECT_EQ((std::set<std::string>{"A.TXT", "Y.TXT"}), Listing());
}

// The index moves on with each dry rename while the disk stays: after A.TXT to C.TXT, the name
// C.TXT is taken and A.TXT is free, though on disk it is the reverse.
TEST_F(WindowsDirectoryTest, ADryRunTouchesNothingAndKeepsTheIndexAsARenameWould) {
  MakeFile("A.TXT");
  MakeFile("B.TXT");
  WindowsDirectory files(DryRenameMaker());
  EXPECT_EQ(DosError::kNone, files.Rename("A.TXT", "C.TXT"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("B.TXT", "C.TXT"));  // as the run left it
  EXPECT_EQ(DosError::kNone, files.Rename("B.TXT", "A.TXT"));          // free, as the run left it
  // No caution means every fact could be read and the volume has at least 64 KiB available.
  EXPECT_EQ(Caution::kNone, files.renames()[0].caution);
  EXPECT_EQ((std::set<std::string>{"A.TXT", "B.TXT"}), Listing());
}

// The calls of a listing whose first entry, "." included, comes and whose
// next read fails with `next_error`, or whose first fails with
// `first_error`.
DWORD first_error = 0;
DWORD next_error = 0;
// Sets the last error before it returns, since OpenListing reads the reason with GetLastError.
// With first_error at 0 the real search runs and its handle is a real one.
HANDLE WINAPI FindFirstFailing(LPCWSTR pattern, FINDEX_INFO_LEVELS level, LPVOID data,
                               FINDEX_SEARCH_OPS search, LPVOID filter, DWORD flags) {
  if (first_error != 0) {
    SetLastError(first_error);
    return INVALID_HANDLE_VALUE;
  }
  return FindFirstFileExW(pattern, level, data, search, filter, flags);
}
// Reached at the second NextEntry at the earliest, as the first entry comes from find_first. The
// listing thus breaks off after it has begun.
BOOL WINAPI FindNextFailing(HANDLE search, LPWIN32_FIND_DATAW data) {
  if (next_error != 0) {
    SetLastError(next_error);
    return FALSE;
  }
  return FindNextFileW(search, data);
}

TEST_F(WindowsDirectoryTest, AListingThatFailsIsAnErrorForTheRestOfTheRun) {
  MakeFile("A.TXT");
  const struct {
    const char* name;
    DWORD first_error;
    DWORD next_error;
    DosError code;
  } cases[] = {
      {"denied", ERROR_ACCESS_DENIED, 0, DosError::kAccessDenied},
      {"folder gone", ERROR_PATH_NOT_FOUND, 0, DosError::kPathNotFound},
      {"network lost", 0, ERROR_NETNAME_DELETED, DosError::kIoError},
      {"device failing", 0, ERROR_GEN_FAILURE, DosError::kIoError},
  };
  for (const auto& c : cases) {
    first_error = c.first_error;
    next_error = c.next_error;
    // The calls not named here keep their defaults, so a real search is closed by the real
    // FindClose.
    WindowsDirectory files(RealRenameMaker(),
                           {.find_first = FindFirstFailing, .find_next = FindNextFailing});
    SearchRecord record;
    EXPECT_EQ(c.code, files.FindFirst("*.TXT", record)) << "case " << c.name;
    // Each case sets one of the two errors and leaves the other 0, so the sum is the one that was
    // set.
    EXPECT_EQ(static_cast<int>(c.first_error + c.next_error), files.read_error().number)
        << "case " << c.name;
    // A.TXT is on disk, yet the rename is refused with the listing's code, as a directory not
    // fully read cannot tell which names are free.
    EXPECT_EQ(c.code, files.Rename("A.TXT", "XA.TXT")) << "case " << c.name;
  }
  // The variables outlive the test; at 0 both replacements pass their calls on to the system.
  first_error = 0;
  next_error = 0;
  EXPECT_EQ((std::set<std::string>{"A.TXT"}), Listing());
}

// A temporary directory lists at least ".", so the empty root has to be imitated.
HANDLE WINAPI FindFirstOfAnEmptyRoot(LPCWSTR, FINDEX_INFO_LEVELS, LPVOID, FINDEX_SEARCH_OPS, LPVOID,
                                     DWORD) {
  SetLastError(ERROR_FILE_NOT_FOUND);
  return INVALID_HANDLE_VALUE;
}

// OpenListing turns ERROR_FILE_NOT_FOUND into 0 and keeps no search handle, so NextEntry ends the
// listing at once without calling find_next. The search then finds nothing, which is not a read
// error.
TEST_F(WindowsDirectoryTest, TheRootOfAnEmptyDriveHasNoEntryAndNoError) {
  WindowsDirectory files(RealRenameMaker(), {.find_first = FindFirstOfAnEmptyRoot});
  SearchRecord record;
  EXPECT_EQ(DosError::kNoMoreFiles, files.FindFirst("*.*", record));
  EXPECT_EQ(0, files.read_error().number);
}

// A rename the system refuses with `move_error`.
DWORD move_error = 0;
BOOL WINAPI MoveRefused(LPCWSTR, LPCWSTR, DWORD) {
  SetLastError(move_error);
  return FALSE;
}

// The system's code is kept in the record only for Refusal::kSystem. A name created meanwhile is a
// refusal of its own kind, so its record has error number 0.
TEST_F(WindowsDirectoryTest, EachRefusalOfTheSystemIsRecordedWithItsDosCode) {
  MakeFile("A.TXT");
  const struct {
    DWORD error;
    Refusal refusal;
    DosError code;
  } cases[] = {
      {ERROR_ALREADY_EXISTS, Refusal::kCreatedMeanwhile, DosError::kAccessDenied},
      {ERROR_FILE_EXISTS, Refusal::kCreatedMeanwhile, DosError::kAccessDenied},
      {ERROR_FILE_NOT_FOUND, Refusal::kSystem, DosError::kFileNotFound},
      {ERROR_PATH_NOT_FOUND, Refusal::kSystem, DosError::kPathNotFound},
      {ERROR_ACCESS_DENIED, Refusal::kSystem, DosError::kAccessDenied},
      {ERROR_SHARING_VIOLATION, Refusal::kSystem, DosError::kAccessDenied},
      {ERROR_NOT_SAME_DEVICE, Refusal::kSystem, DosError::kNotSameDevice},
      {ERROR_WRITE_PROTECT, Refusal::kSystem, DosError::kWriteProtected},
      {ERROR_GEN_FAILURE, Refusal::kSystem, DosError::kIoError},
      {ERROR_DISK_FULL, Refusal::kSystem, DosError::kAccessDenied},
  };
  for (const auto& c : cases) {
    move_error = c.error;
    WindowsDirectory files(
        std::make_unique<WindowsRenames>(MoveCalls{.move_file_ex = MoveRefused}));
    EXPECT_EQ(c.code, files.Rename("A.TXT", "B.TXT")) << "case " << c.error;
    const RenameRecord& record = files.renames().back();
    EXPECT_EQ(c.refusal, record.refusal) << "case " << c.error;
    EXPECT_EQ(c.refusal == Refusal::kSystem ? static_cast<int>(c.error) : 0, record.error.number)
        << "case " << c.error;
  }
  EXPECT_EQ((std::set<std::string>{"A.TXT"}), Listing());
}

}  // namespace
}  // namespace tarvine
