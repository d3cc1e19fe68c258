// SPDX-License-Identifier: MIT
#include "platform/linux_directory.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/driver.h"
#include "testing/real_directory_platform.h"
#include "testing/screen_text.h"
#include "testing/temporary_directory.h"

namespace tarvine {
namespace {

namespace fs = std::filesystem;

class LinuxDirectoryTest : public testing::TemporaryDirectoryTest {
 protected:
  // Ends at the first code other than kNone, so a failed search shows as a short or empty list.
  std::vector<std::string> FindAll(DosFiles& files, std::string_view mask) {
    std::vector<std::string> found;
    SearchRecord record;
    for (DosError e = files.FindFirst(mask, record); e == DosError::kNone;
         e = files.FindNext(record)) {
      found.emplace_back(record.name.view());
    }
    return found;
  }
};

// A name that ParseDosName refuses is passed over without ending the search: nine characters
// before the dot in long-name.text, a blank, two dots, a trailing or a leading dot.
TEST_F(LinuxDirectoryTest, ListsOnlyValidNamesInTheKernelsOrder) {
  for (const char* name : {"b.txt", "A.TXT", ".profile", "long-name.text", "with blank",
                           "TWO.DOTS.X", "TRAIL.", "\xc3\xa9.TXT", "README"}) {
    MakeFile(name);
  }
  fs::create_directory("SUBDIR");
  std::vector<std::string> kernel_order;
  DIR* directory = opendir(".");
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name == "b.txt" || name == "A.TXT" || name == "README" || name == "SUBDIR") {
      kernel_order.push_back(name);
    }
  }
  closedir(directory);

  LinuxDirectory files;
  EXPECT_EQ(kernel_order, FindAll(files, "*.*"));
  std::erase_if(kernel_order, [](const std::string& name) { return name.find('.') != name.npos; });
  EXPECT_EQ(kernel_order, FindAll(files, "*"));  // README and SUBDIR, in the same order
}

// The mask is compared with the parsed fields, but the record gets the name as readdir gave it.
TEST_F(LinuxDirectoryTest, MatchesWithoutRegardToCaseAndReportsTheStoredCase) {
  MakeFile("Mixed.Txt");
  LinuxDirectory files;
  EXPECT_EQ(std::vector<std::string>{"Mixed.Txt"}, FindAll(files, "*.TXT"));
  EXPECT_EQ(std::vector<std::string>{"Mixed.Txt"}, FindAll(files, "mixed.*"));
}

// The record is written only on a match, so a failure leaves the name from before. A mask that
// IsValidMask refuses returns before the directory is opened and leaves no read error behind.
TEST_F(LinuxDirectoryTest, SearchFailuresAreDosCodesAndLeaveTheRecord) {
  MakeFile("A.TXT");
  LinuxDirectory files;
  SearchRecord record;
  record.name = "UNTOUCHED";
  EXPECT_EQ(DosError::kNoMoreFiles, files.FindFirst("*.DOC", record));
  EXPECT_EQ(DosError::kPathNotFound, files.FindFirst("*.*.*", record));
  EXPECT_EQ(DosError::kPathNotFound, files.FindFirst(".*", record));
  EXPECT_EQ("UNTOUCHED", record.name.view());
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.TXT", record));
  EXPECT_EQ(DosError::kNoMoreFiles, files.FindNext(record));
  EXPECT_EQ("A.TXT", record.name.view());
}

// With no search before it, the first Rename reads the directory through ReadToTheEnd. The index
// then refuses before any rename is tried, even A.TXT to itself, as the old name is still in it.
TEST_F(LinuxDirectoryTest, RenameNeverReplacesAFileOrADirectory) {
  MakeFile("A.TXT", "a");
  MakeFile("B.TXT", "b");
  fs::create_directory("DIR");
  LinuxDirectory files;
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "DIR"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("DIR", "B.TXT"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "A.TXT"));  // its own name too
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "b.txt"));  // ignoring case
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "a.txt"));
  EXPECT_EQ("a", Content("A.TXT"));
  EXPECT_EQ("b", Content("B.TXT"));
  EXPECT_EQ((std::set<std::string>{"A.TXT", "B.TXT", "DIR"}), Listing());
}

// A new name that does not parse is refused before the directory is read, which also keeps a slash
// from moving the entry elsewhere. An old name that does not parse is recorded with ENOENT, hence
// kFileNotFound.
TEST_F(LinuxDirectoryTest, RenameRefusesNamesTheProgramCouldNotSeeAgain) {
  MakeFile("A.TXT");
  fs::create_directory("SUB");
  LinuxDirectory files;
  for (const char* name :
       {"../A.TXT", "SUB/A.TXT", "A.B.C", "LONGNAME9.TXT", ".HIDDEN", "A B", "A.", ""}) {
    EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", name)) << "case " << name;
  }
  EXPECT_EQ(DosError::kFileNotFound, files.Rename("../A.TXT", "B.TXT"));
  EXPECT_EQ((std::set<std::string>{"A.TXT", "SUB"}), Listing());
}

TEST_F(LinuxDirectoryTest, RenamesFilesAndDirectoriesAndKeepsItsIndexCurrent) {
  MakeFile("A.TXT", "a");
  MakeFile("C.TXT", "c");
  fs::create_directory("DIR");
  LinuxDirectory files;
  SearchRecord record;
  // FindFirst stops at its first match, so the index is still partial here; the first Rename must
  // read on to the end before it can call a name free.
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.*", record));
  EXPECT_EQ(DosError::kNone, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ(DosError::kNone, files.Rename("C.TXT", "a.txt"));        // A.TXT is free again
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("DIR", "B.TXT"));  // now taken
  EXPECT_EQ(DosError::kNone, files.Rename("DIR", "NEWDIR"));
  EXPECT_EQ(DosError::kFileNotFound, files.Rename("GONE.TXT", "X.TXT"));
  EXPECT_EQ("a", Content("B.TXT"));
  EXPECT_EQ("c", Content("a.txt"));
  EXPECT_EQ((std::set<std::string>{"B.TXT", "a.txt", "NEWDIR"}), Listing());
}

// The index keeps an entry for each holder of a name, so removing AB once leaves the one for ab.
// On disk AB is free by then, and a case-sensitive file system alone would let B have it.
TEST_F(LinuxDirectoryTest, ANameStaysTakenWhileAnyEntryHoldsItIgnoringCase) {
  MakeFile("AB", "upper");
  MakeFile("ab", "lower");
  MakeFile("B", "b");
  LinuxDirectory files;
  EXPECT_EQ(DosError::kNone, files.Rename("AB", "AAB"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("B", "AB"));  // ab holds it
  EXPECT_EQ(DosError::kNone, files.Rename("ab", "CD"));
  EXPECT_EQ(DosError::kNone, files.Rename("B", "AB"));  // free at last
  EXPECT_EQ("upper", Content("AAB"));
  EXPECT_EQ("lower", Content("CD"));
  EXPECT_EQ("b", Content("AB"));
}

TEST_F(LinuxDirectoryTest, AWholeRunNeverGivesACaseTwinsName) {
  MakeFile("AB");
  MakeFile("ab");
  MakeFile("B");
  testing::RealDirectoryPlatform platform;
  // In byte order AB, B, ab: AB becomes AAB, but ab still holds AB, and AAB
  // is taken when ab's turn comes.
  EXPECT_EQ(1, RunProgram({"*", "A", "FRONT"}, platform).exit_code);
  EXPECT_EQ(testing::Indented(30, "   Not Renamed: 2"), testing::RowText(platform.console(), 5));
  EXPECT_EQ((std::set<std::string>{"AAB", "B", "ab"}), Listing());
}

TEST_F(LinuxDirectoryTest, ANameCreatedByAnotherProgramMeanwhileIsNotReplaced) {
  MakeFile("A.TXT", "mine");
  LinuxDirectory files;
  SearchRecord record;
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.*", record));
  // Reading on to the end may or may not still meet B.TXT. If it does, the index refuses the name;
  // if not, the rename gives EEXIST. Both end as kAccessDenied.
  MakeFile("B.TXT", "theirs");  // after the directory was read
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ("mine", Content("A.TXT"));
  EXPECT_EQ("theirs", Content("B.TXT"));
}

// A file system that lacks RENAME_NOREPLACE.
int RenameWithoutNoReplace(const char* /*from*/, const char* /*to*/) {
  // LacksNoReplace takes this errno, like ENOSYS and ENOTSUP, as the sign to go on by
  // RenameByLink; another errno would be recorded as the refusal itself.
  errno = EINVAL;
  return -1;
}

TEST_F(LinuxDirectoryTest, WithoutNoReplaceAFileMovesByALinkAndADirectoryIsRefused) {
  MakeFile("A.TXT", "a");
  MakeFile("C.TXT", "c");
  fs::create_directory("DIR");
  LinuxDirectory files({.rename_no_replace = RenameWithoutNoReplace});
  EXPECT_EQ(DosError::kNone, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("DIR", "NEWDIR"));
  MakeFile("D.TXT", "d");  // unknown to the index: the link itself must refuse
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("C.TXT", "D.TXT"));
  EXPECT_EQ("a", Content("B.TXT"));
  EXPECT_EQ("c", Content("C.TXT"));
  EXPECT_EQ("d", Content("D.TXT"));
  EXPECT_EQ((std::set<std::string>{"B.TXT", "C.TXT", "D.TXT", "DIR"}), Listing());
}

TEST_F(LinuxDirectoryTest, RecordsEveryRenameWithWhyItWasRefused) {
  for (const char* name : {"A.TXT", "B.TXT", "XB.TXT"}) MakeFile(name);
  fs::create_directory("DIR");
  LinuxDirectory files({.rename_no_replace = RenameWithoutNoReplace});
  SearchRecord record;
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.*", record));
  // The reason expected for this name depends on the index not having it: link then fails with
  // EEXIST, recorded as kCreatedMeanwhile. Found in the index it would be kTaken, with the same
  // DOS code.
  MakeFile("LATE.TXT");  // after the directory was read
  struct Case {
    const char* old_name;
    const char* new_name;
    DosError code;
    std::string reason;
  };
  // The order counts, as each case works on what the earlier ones left: a.txt is free only because
  // A.TXT became Y.TXT.
  const Case cases[] = {
      {"A.TXT", "Y.TXT", DosError::kNone, ""},
      {"B.TXT", "xb.txt", DosError::kAccessDenied, "taken by XB.TXT"},
      {"B.TXT", "a.txt", DosError::kNone, ""},  // A.TXT's old name is free again
      {"XB.TXT", "V1.0.TXT", DosError::kAccessDenied, "not a valid 8.3 name"},
      {"XB.TXT", "LATE.TXT", DosError::kAccessDenied, "created by another program meanwhile"},
      {"GONE.TXT", "Z.TXT", DosError::kFileNotFound, "the entry is gone"},
      {"DIR", "NEWDIR", DosError::kAccessDenied,
       "not a regular file, on a file system that cannot rename without replacing"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, files.Rename(c.old_name, c.new_name)) << "case " << c.new_name;
  }
  // Rename adds its record before it checks anything, so refused names count too and record i
  // belongs to case i.
  ASSERT_EQ(std::size(cases), files.renames().size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const RenameRecord& done = files.renames()[i];
    EXPECT_EQ(cases[i].old_name, done.old_name) << "case " << i;
    EXPECT_EQ(cases[i].new_name, done.new_name) << "case " << i;
    EXPECT_EQ(cases[i].code, done.code()) << "case " << i;
    EXPECT_EQ(cases[i].reason, RefusalReason(done)) << "case " << i;
  }
}

// DryRename answers 0 or more without renaming, and Attempt then updates the index as after a real
// rename. Later names are thus judged against the directory as the run would have left it.
TEST_F(LinuxDirectoryTest, ADryRenameTouchesNothingAndKeepsTheIndexAsARenameWould) {
  MakeFile("A.TXT", "a");
  MakeFile("B.TXT", "b");
  const std::set<std::string> before = Listing();
  LinuxDirectory files({.rename_no_replace = DryRename});
  SearchRecord record;
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.*", record));
  EXPECT_EQ(DosError::kNone, files.Rename("A.TXT", "C.TXT"));
  EXPECT_EQ(DosError::kNone, files.Rename("B.TXT", "A.TXT"));          // freed by the first
  // C.TXT exists in the index alone; the refusal comes from there, before DryRename is asked.
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("C.TXT", "a.txt"));  // taken by the second
  EXPECT_EQ("taken by A.TXT", RefusalReason(files.renames()[2]));
  EXPECT_EQ(before, Listing());
  EXPECT_EQ("a", Content("A.TXT"));
}

// A link that another program follows at once by saving over the old name,
// as an editor does: a temporary file renamed onto it.
int LinkThenSaveOverTheOldName(const char* from, const char* to) {
  const int result = link(from, to);
  // The temporary stream is closed at the end of this statement, so the content is written before
  // the rename puts another inode under the old name.
  std::ofstream("SAVE.TMP") << "saved meanwhile";
  std::rename("SAVE.TMP", from);
  return result;
}

// After the link, B.TXT is the old inode and A.TXT the saved one. RemoveName moves A.TXT to a
// private name, sees by SameFile that it is not the file that was linked, and links it back as
// A.TXT. The rename still counts as made, since the entry has its new name and has lost the old.
TEST_F(LinuxDirectoryTest, WithoutNoReplaceAFileSavedOverTheOldNameMeanwhileStays) {
  MakeFile("A.TXT", "a");
  LinuxDirectory files(
      {.rename_no_replace = RenameWithoutNoReplace, .link = LinkThenSaveOverTheOldName});
  EXPECT_EQ(DosError::kNone, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ("a", Content("B.TXT"));
  EXPECT_EQ("saved meanwhile", Content("A.TXT"));
  EXPECT_EQ((std::set<std::string>{"A.TXT", "B.TXT"}), Listing());
}

}  // namespace
}  // namespace tarvine
