// SPDX-License-Identifier: MIT
#include "directory/linux_directory.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <linux/magic.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/driver.h"
#include "directory/dry_rename.h"
#include "directory/system_renames.h"
#include "reasons/rename_words.h"
#include "testing/dos_name_helpers.h"
#include "testing/real_directory_platform.h"
#include "testing/screen_text.h"
#include "testing/temporary_directory.h"

namespace tarvine {
namespace {

namespace fs = std::filesystem;

using LinuxDirectoryTest = testing::TemporaryDirectoryTest;

// Nine files and a directory are made, of which four are valid 8.3 names: b.txt, A.TXT, README and
// SUBDIR. The others each break a rule, such as a base of nine characters, a blank, a second dot,
// a trailing dot or a byte outside ASCII.
TEST_F(LinuxDirectoryTest, ListsOnlyValidNamesInTheKernelsOrder) {
  for (const char* name : {"b.txt", "A.TXT", ".profile", "long-name.text", "with blank",
                           "TWO.DOTS.X", "TRAIL.", "\xc3\xa9.TXT", "README"}) {
    MakeFile(name);
  }
  fs::create_directory("SUBDIR");
  std::vector<std::string> kernel_order;
  // The order of readdir is the file system's own and can't be written down beforehand, so the
  // test reads the directory itself and keeps the valid names as they come.
  DIR* directory = opendir(".");
  while (const dirent* entry = readdir(directory)) {
    const std::string name = entry->d_name;
    if (name == "b.txt" || name == "A.TXT" || name == "README" || name == "SUBDIR") {
      kernel_order.push_back(name);
    }
  }
  closedir(directory);

  LinuxDirectory files;
  EXPECT_EQ(kernel_order, testing::FoundNames(files, "*.*"));
  // A mask without a dot matches names without an extension, so the dotted names leave the
  // expected list. erase_if keeps the order of those that stay.
  std::erase_if(kernel_order, [](const std::string& name) { return name.find('.') != name.npos; });
  EXPECT_EQ(kernel_order, testing::FoundNames(files, "*"));  // README and SUBDIR, in the same order
}

TEST_F(LinuxDirectoryTest, CountsTheEntriesItPassesOverAsNo83NamesButNotDotfiles) {
  for (const char* name : {"A.TXT", "IMG_20240501_101010.jpg", "with blank", "TWO.DOTS.X",
                           "\xc3\xa9.TXT", ".profile", ".hidden-long-name"}) {
    MakeFile(name);
  }
  LinuxDirectory files;
  // Nothing has been read before the first search, so there is nothing to count yet.
  EXPECT_EQ(0, files.unlisted_names());
  EXPECT_EQ(std::vector<std::string>{}, testing::FoundNames(files, "*.PNG"));
  // The count covers the whole directory whatever the mask: *.PNG finds no file, yet the image,
  // the blank, the two dots and the accented letter make 4. The two dotfiles are left out.
  EXPECT_EQ(4, files.unlisted_names());
  // A search afresh reads the directory afresh, and counts afresh.
  MakeFile("another long name");
  EXPECT_EQ(std::vector<std::string>{"A.TXT"}, testing::FoundNames(files, "*.TXT"));
  // The new long name makes 4 into 5. A count carried over from the first read would give 9.
  EXPECT_EQ(5, files.unlisted_names());
}

TEST_F(LinuxDirectoryTest, MatchesWithoutRegardToCaseAndReportsTheStoredCase) {
  MakeFile("Mixed.Txt");
  LinuxDirectory files;
  EXPECT_EQ(std::vector<std::string>{"Mixed.Txt"}, testing::FoundNames(files, "*.TXT"));
  EXPECT_EQ(std::vector<std::string>{"Mixed.Txt"}, testing::FoundNames(files, "mixed.*"));
}

TEST_F(LinuxDirectoryTest, SearchFailuresAreDosCodesAndLeaveTheRecord) {
  MakeFile("A.TXT");
  LinuxDirectory files;
  SearchRecord record;
  // A marker that no search here can find, to show that a failed search writes nothing into the
  // record.
  record.name = "UNTOUCHED";
  EXPECT_EQ(DosError::kNoMoreFiles, files.FindFirst("*.DOC", record));
  // A mask that can't be an 8.3 pattern gives path not found, unlike a good mask without a match,
  // which gives no more files.
  EXPECT_EQ(DosError::kPathNotFound, files.FindFirst("*.*.*", record));
  EXPECT_EQ(DosError::kPathNotFound, files.FindFirst(".*", record));
  EXPECT_EQ("UNTOUCHED", record.name.view());
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.TXT", record));
  EXPECT_EQ(DosError::kNoMoreFiles, files.FindNext(record));
  // The end of a search leaves the record too: it still holds the last entry found.
  EXPECT_EQ("A.TXT", record.name.view());
}

TEST_F(LinuxDirectoryTest, RenameNeverReplacesAFileOrADirectory) {
  MakeFile("A.TXT", "a");
  MakeFile("B.TXT", "b");
  fs::create_directory("DIR");
  LinuxDirectory files;
  // No search has run before this, so Rename must learn by itself which names are taken.
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "DIR"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("DIR", "B.TXT"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "A.TXT"));  // its own name too
  // To Linux b.txt is a free name beside B.TXT, and the kernel would make this rename. The refusal
  // has to come from the comparison that ignores case.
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
  // One name for each way to be invalid: two paths, two dots, a base of nine letters, an empty
  // base, a blank, a trailing dot and the empty name. A.TXT exists throughout, so the code can't
  // come from a missing source.
  for (const char* name :
       {"../A.TXT", "SUB/A.TXT", "A.B.C", "LONGNAME9.TXT", ".HIDDEN", "A B", "A.", ""}) {
    EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", name)) << "case " << name;
  }
  // A path as the old name gives file not found, not the access denied that a bad new name gets.
  EXPECT_EQ(DosError::kFileNotFound, files.Rename("../A.TXT", "B.TXT"));
  EXPECT_EQ((std::set<std::string>{"A.TXT", "SUB"}), Listing());
}

TEST_F(LinuxDirectoryTest, RenamesFilesAndDirectoriesAndKeepsItsIndexCurrent) {
  MakeFile("A.TXT", "a");
  MakeFile("C.TXT", "c");
  fs::create_directory("DIR");
  LinuxDirectory files;
  SearchRecord record;
  // The search reads the directory before any rename, so the codes below depend on the index
  // following each rename: B.TXT becomes taken, A.TXT free.
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.*", record));
  EXPECT_EQ(DosError::kNone, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ(DosError::kNone, files.Rename("C.TXT", "a.txt"));        // A.TXT is free again
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("DIR", "B.TXT"));  // now taken
  EXPECT_EQ(DosError::kNone, files.Rename("DIR", "NEWDIR"));
  EXPECT_EQ(DosError::kFileNotFound, files.Rename("GONE.TXT", "X.TXT"));
  // The refused GONE.TXT to X.TXT must not leave X.TXT marked as taken, or this rename would fail.
  EXPECT_EQ(DosError::kNone, files.Rename("B.TXT", "X.TXT"));  // a refused rename took nothing
  EXPECT_EQ("a", Content("X.TXT"));
  EXPECT_EQ("c", Content("a.txt"));
  EXPECT_EQ((std::set<std::string>{"X.TXT", "a.txt", "NEWDIR"}), Listing());
}

// A search for *.TXT indexes only names of that extension; a rename to or
// from another one must still meet every name, and as the renames before it
// left them, which a dry run's directory does not show.
TEST_F(LinuxDirectoryTest, ARenameToAnotherExtensionMeetsItsNamesAsTheRunLeftThem) {
  const struct {
    const char* name;
    bool dry;
    std::set<std::string> after;
  } runs[] = {
      {"real", false, {"A.TXT", "B.DAT", "B.TXT", "D.DAT", "X.TXT"}},
      {"dry", true, {"A.TXT", "B.DAT", "B.TXT", "C.DAT", "C.TXT"}},
  };
  for (const auto& run : runs) {
    // Each run gets a directory of its own with the same five files, as the real run changes its
    // files and the dry one must start from the same names.
    fs::create_directory(run.name);
    fs::current_path(run.name);
    for (const char* file : {"A.TXT", "B.TXT", "C.TXT", "B.DAT", "C.DAT"}) MakeFile(file);
    LinuxDirectory files(run.dry ? DryRenameMaker() : RealRenameMaker());
    SearchRecord record;
    ASSERT_EQ(DosError::kNone, files.FindFirst("*.TXT", record));
    const struct {
      const char* old_name;
      const char* new_name;
      DosError code;
    } cases[] = {
        {"A.TXT", "X.TXT", DosError::kNone},
        {"B.TXT", "A.TXT", DosError::kNone},          // freed by the first
        {"C.TXT", "b.dat", DosError::kAccessDenied},  // taken by B.DAT
        {"C.TXT", "D.DAT", DosError::kNone},
        {"C.DAT", "B.TXT", DosError::kNone},  // freed by the second
        {"B.DAT", "A.TXT", DosError::kAccessDenied},
    };
    // The order matters, as later cases build on earlier ones. In the dry run B.TXT is still on
    // the disk when C.DAT asks for its name, so a plain read of the directory would wrongly show
    // it as taken.
    for (const auto& c : cases) {
      EXPECT_EQ(c.code, files.Rename(c.old_name, c.new_name))
          << run.name << ": " << c.old_name << " -> " << c.new_name;
    }
    // Records 2 and 5 are the two refused renames. A.TXT in the second is the former B.TXT, a name
    // that in the dry run has been given out without a change on the disk.
    EXPECT_EQ("taken by B.DAT", RefusalReason(files.renames()[2])) << run.name;
    EXPECT_EQ("taken by A.TXT", RefusalReason(files.renames()[5])) << run.name;
    EXPECT_EQ(run.after, Listing()) << run.name;
    fs::current_path("..");
  }
}

TEST_F(LinuxDirectoryTest, ANameStaysTakenWhileAnyEntryHoldsItIgnoringCase) {
  MakeFile("AB", "upper");
  MakeFile("ab", "lower");
  MakeFile("B", "b");
  LinuxDirectory files;
  EXPECT_EQ(DosError::kNone, files.Rename("AB", "AAB"));
  // AB and ab hold one name when case is ignored. The first rename takes away one holder of the
  // two, so the name must stay taken until ab has left as well, although Linux itself would now
  // allow AB.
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
  // The two are B, whose new name AB is still held by ab, and ab, whose new name Aab equals AAB
  // when case is ignored.
  EXPECT_EQ(testing::Indented(30, "   Not Renamed: 2"), testing::RowText(platform.console(), 5));
  EXPECT_EQ((std::set<std::string>{"AAB", "B", "ab"}), Listing());
}

TEST_F(LinuxDirectoryTest, ANameCreatedByAnotherProgramMeanwhileIsNotReplaced) {
  MakeFile("A.TXT", "mine");
  LinuxDirectory files;
  SearchRecord record;
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.*", record));
  MakeFile("B.TXT", "theirs");  // after the directory was read
  // The index doesn't know B.TXT, so the refusal must come from the rename call itself.
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ("mine", Content("A.TXT"));
  EXPECT_EQ("theirs", Content("B.TXT"));
}

// A file system that lacks RENAME_NOREPLACE.
int RenameWithoutNoReplace(const char* /*from*/, const char* /*to*/) {
  // EINVAL is what renameat2(2) gives for a flag the file system doesn't support.
  errno = EINVAL;
  return -1;
}

// readdir failing with EIO once `entries_before_failure` entries have come,
// then reading on as if nothing had happened.
int entries_before_failure = 0;
dirent* ReaddirFailingOnce(DIR* directory) {
  // The counter goes on below zero after the failure, so one call fails and those after it read
  // normally. A test must set it afresh before its read.
  if (entries_before_failure-- == 0) {
    errno = EIO;
    return nullptr;
  }
  return readdir(directory);
}

DIR* OpendirDenied(const char* /*name*/) {
  errno = EACCES;
  return nullptr;
}

TEST_F(LinuxDirectoryTest, AReadThatFailsIsAnErrorForTheRestOfTheRun) {
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) MakeFile(name);
  const std::set<std::string> before = Listing();
  {
    // The entries "." and ".." count as well, so the kernel's order decides whether none, one or
    // two files come before the failing third call.
    entries_before_failure = 2;  // at most two of the files
    LinuxDirectory files(RealRenameMaker(), {.readdir = ReaddirFailingOnce});
    SearchRecord record;
    DosError result = files.FindFirst("*.TXT", record);
    int found = 0;
    for (; result == DosError::kNone; result = files.FindNext(record)) ++found;
    EXPECT_EQ(DosError::kIoError, result);
    // Fewer than three is all that can be expected here. The exact number depends on the
    // directory's order.
    EXPECT_LT(found, 3);
    EXPECT_EQ(EIO, files.read_error().number);
    // The error stays: a further search call gives it again, though readdir would now work.
    EXPECT_EQ(DosError::kIoError, files.FindNext(record));
    // A read afresh would get through, but the names read so far were never
    // the whole directory.
    EXPECT_EQ(DosError::kIoError, files.Rename("A.TXT", "XA.TXT"));
    EXPECT_EQ(EIO, files.read_error().number);
  }
  {
    LinuxDirectory files(RealRenameMaker(), {.opendir = OpendirDenied});
    SearchRecord record;
    EXPECT_EQ(DosError::kAccessDenied, files.FindFirst("*.TXT", record));
    EXPECT_EQ(EACCES, files.read_error().number);
    // A rename after a failed opendir gives the code of that failure and doesn't try the directory
    // again.
    EXPECT_EQ(DosError::kAccessDenied, files.Rename("A.TXT", "XA.TXT"));
  }
  EXPECT_EQ(before, Listing());
}

TEST_F(LinuxDirectoryTest, RecordsEveryRenameWithWhyItWasRefused) {
  for (const char* name : {"A.TXT", "B.TXT", "XB.TXT"}) MakeFile(name);
  fs::create_directory("DIR");
  // The no-replace call fails here with EINVAL, so the renames expected to succeed must be made by
  // SystemRenames in another way, which must still refuse to replace LATE.TXT.
  LinuxDirectory files(std::make_unique<SystemRenames>(
      RenameSystemCalls{.rename_no_replace = RenameWithoutNoReplace}));
  SearchRecord record;
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.*", record));
  // The index lacks this name, so its refusal has another reason than that of xb.txt, which the
  // index knows to be taken.
  MakeFile("LATE.TXT");  // after the directory was read
  struct Case {
    const char* old_name;
    const char* new_name;
    DosError code;
    std::string reason;
  };
  const Case cases[] = {
      {"A.TXT", "Y.TXT", DosError::kNone, ""},
      {"B.TXT", "xb.txt", DosError::kAccessDenied, "taken by XB.TXT"},
      {"B.TXT", "a.txt", DosError::kNone, ""},  // A.TXT's old name is free again
      {"XB.TXT", "V1.0.TXT", DosError::kAccessDenied, "not a valid 8.3 name"},
      {"XB.TXT", "LATE.TXT", DosError::kAccessDenied, "created by another program meanwhile"},
      {"GONE.TXT", "Z.TXT", DosError::kFileNotFound, "the entry is gone"},
      {"DIR", "NEWDIR", DosError::kNone, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.code, files.Rename(c.old_name, c.new_name)) << "case " << c.new_name;
  }
  // Refused renames are recorded too, in the order asked for. The size is checked first because
  // the loop below indexes both lists alike.
  ASSERT_EQ(std::size(cases), files.renames().size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const RenameRecord& done = files.renames()[i];
    EXPECT_EQ(cases[i].old_name, done.old_name) << "case " << i;
    // The record keeps the new name as it was asked for, xb.txt, while the reason names the entry
    // as it is stored, XB.TXT.
    EXPECT_EQ(cases[i].new_name, done.new_name) << "case " << i;
    EXPECT_EQ(cases[i].code, done.code()) << "case " << i;
    EXPECT_EQ(cases[i].reason, RefusalReason(done)) << "case " << i;
  }
}

TEST_F(LinuxDirectoryTest, ADryRenameTouchesNothingAndKeepsTheIndexAsARenameWould) {
  MakeFile("A.TXT", "a");
  MakeFile("B.TXT", "b");
  const std::set<std::string> before = Listing();
  LinuxDirectory files(DryRenameMaker());
  SearchRecord record;
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.*", record));
  EXPECT_EQ(DosError::kNone, files.Rename("A.TXT", "C.TXT"));
  EXPECT_EQ(DosError::kNone, files.Rename("B.TXT", "A.TXT"));          // freed by the first
  // C.TXT exists in the index alone, not on the disk. The third rename must still be judged as if
  // the first two had been made: A.TXT is now the former B.TXT, so a.txt is taken.
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("C.TXT", "a.txt"));  // taken by the second
  EXPECT_EQ("taken by A.TXT", RefusalReason(files.renames()[2]));
  EXPECT_EQ(before, Listing());
  EXPECT_EQ("a", Content("A.TXT"));
}

// A dry rename that only trying could tell about counts as made, and keeps
// its caution for the list; a refused one never carries one.
int StatfsOnFuse(const char* name, struct statfs* file_system) {
  const int result = statfs(name, file_system);
  // The real call fills the structure and its result is passed on. Just the type is changed, so
  // that the temporary directory passes for a FUSE one.
  file_system->f_type = FUSE_SUPER_MAGIC;
  return result;
}

TEST_F(LinuxDirectoryTest, ACautionedDryRenameCountsAsMadeAndKeepsItsCaution) {
  for (const char* name : {"A.TXT", "B.TXT", "E.TXT"}) MakeFile(name);
  const std::set<std::string> before = Listing();
  LinuxDirectory files(std::make_unique<DryRenames>(FactCalls{.statfs = StatfsOnFuse}));
  SearchRecord record;
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.*", record));
  // B.TXT leaves the disk after the search, so the index still lists it while a dry rename finds
  // its source gone.
  fs::rename("B.TXT", ".B.TXT");
  const struct {
    const char* old_name;
    const char* new_name;
    DosError code;
    Caution caution;
  } cases[] = {
      {"A.TXT", "C.TXT", DosError::kNone, Caution::kFuse},
      {"B.TXT", "D.TXT", DosError::kFileNotFound, Caution::kNone},
      {"E.TXT", "A.TXT", DosError::kNone, Caution::kFuse},  // freed by the first
      {"B.TXT", "c.txt", DosError::kAccessDenied, Caution::kNone},
  };
  // The last case asks for c.txt from the missing B.TXT and gets access denied, not file not
  // found: the taken name is met before the lack of the source. It is taken because the cautioned
  // first rename counts as made.
  for (const auto& c : cases) {
    EXPECT_EQ(c.code, files.Rename(c.old_name, c.new_name)) << "case " << c.new_name;
  }
  ASSERT_EQ(std::size(cases), files.renames().size());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(cases[i].caution, files.renames()[i].caution) << "case " << i;
  }
  EXPECT_EQ("taken by C.TXT", RefusalReason(files.renames()[3]));
  // The hidden file gets its name back, as otherwise the listing would differ by the test's own
  // move and not by what the dry run did.
  fs::rename(".B.TXT", "B.TXT");
  EXPECT_EQ(before, Listing());
}

}  // namespace
}  // namespace tarvine
