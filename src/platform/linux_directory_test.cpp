#include "platform/linux_directory.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "testing/temporary_directory.h"

namespace tarvine {
namespace {

namespace fs = std::filesystem;

class LinuxDirectoryTest : public testing::TemporaryDirectoryTest {
 protected:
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

TEST_F(LinuxDirectoryTest, MatchesWithoutRegardToCaseAndReportsTheStoredCase) {
  MakeFile("Mixed.Txt");
  LinuxDirectory files;
  EXPECT_EQ(std::vector<std::string>{"Mixed.Txt"}, FindAll(files, "*.TXT"));
  EXPECT_EQ(std::vector<std::string>{"Mixed.Txt"}, FindAll(files, "mixed.*"));
}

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

TEST_F(LinuxDirectoryTest, ANameCreatedByAnotherProgramMeanwhileIsNotReplaced) {
  MakeFile("A.TXT", "mine");
  LinuxDirectory files;
  SearchRecord record;
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.*", record));
  MakeFile("B.TXT", "theirs");  // after the directory was read
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ("mine", Content("A.TXT"));
  EXPECT_EQ("theirs", Content("B.TXT"));
}

// A file system that lacks RENAME_NOREPLACE.
int RenameWithoutNoReplace(const char* /*from*/, const char* /*to*/) {
  errno = EINVAL;
  return -1;
}

TEST_F(LinuxDirectoryTest, WithoutNoReplaceAFileMovesByALinkAndADirectoryIsRefused) {
  MakeFile("A.TXT", "a");
  MakeFile("C.TXT", "c");
  fs::create_directory("DIR");
  LinuxDirectory files(RenameWithoutNoReplace);
  EXPECT_EQ(DosError::kNone, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("DIR", "NEWDIR"));
  MakeFile("D.TXT", "d");  // unknown to the index: the link itself must refuse
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("C.TXT", "D.TXT"));
  EXPECT_EQ("a", Content("B.TXT"));
  EXPECT_EQ("c", Content("C.TXT"));
  EXPECT_EQ("d", Content("D.TXT"));
  EXPECT_EQ((std::set<std::string>{"B.TXT", "C.TXT", "D.TXT", "DIR"}), Listing());
}

}  // namespace
}  // namespace tarvine
