// SPDX-License-Identifier: MIT
// Faults of the real file services, met by the real LinuxDirectory on a real
// directory: each errno a rename can fail with gives its DOS code, a whole
// run goes on past the refused rename, and nothing is replaced; a directory
// that cannot be read to its end ends the run with nothing renamed. Some faults
// are real (a source that vanished, a target another program created after
// the directory was read); the rest are errnos the test hands back in place
// of the kernel's, as no directory of a test can make them happen.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <set>
#include <string>

#include "core/driver.h"
#include "directory/linux_directory.h"
#include "directory/system_renames.h"
#include "testing/errno_cases.h"
#include "testing/real_directory_platform.h"
#include "testing/screen_text.h"
#include "testing/temporary_directory.h"

namespace tarvine {
namespace {

// The rename of `victim` meets `fault` instead; every other is the real one.
std::string victim;
std::function<int(const char*, const char*)> fault;

int FaultyRename(const char* from, const char* to) {
  return victim == from ? fault(from, to) : RenameNoReplace(from, to);
}

std::unique_ptr<RenameMaker> FaultyRenames() {
  return std::make_unique<SystemRenames>(RenameSystemCalls{.rename_no_replace = FaultyRename});
}

class FileFaultsTest : public testing::TemporaryDirectoryTest {
 protected:
  FileFaultsTest() {
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) MakeFile(name, name);
    victim = "B.TXT";
  }
  ~FileFaultsTest() override { fault = nullptr; }

  // FRONT X over A.TXT, B.TXT and C.TXT, B.TXT meeting the fault: only B.TXT
  // keeps its name, and the screen reports it.
  void ExpectTheRunGoesOnPastB(const std::string& what) {
    testing::RealDirectoryPlatform platform(FaultyRenames());
    EXPECT_EQ(1, RunProgram({"*.TXT", "X", "FRONT"}, platform).exit_code) << what;
    EXPECT_EQ(testing::Indented(30, "   Not Renamed: 1"), testing::RowText(platform.console(), 5))
        << what;
    EXPECT_EQ("A.TXT", Content("XA.TXT")) << what;
    EXPECT_EQ("C.TXT", Content("XC.TXT")) << what;
  }
};

int Fail(int error) {
  errno = error;
  return -1;
}

TEST_F(FileFaultsTest, EachErrnoGivesItsCodeAndTheRunGoesOn) {
  for (const testing::ErrnoCase& c : testing::kRenameErrnos) {
    const std::string what = "errno " + std::to_string(c.error);
    fault = [&](const char*, const char*) { return Fail(c.error); };
    EXPECT_EQ(c.dos_code,
              static_cast<int>(LinuxDirectory(FaultyRenames()).Rename("B.TXT", "XB.TXT")))
        << what;

    ExpectTheRunGoesOnPastB(what);
    EXPECT_EQ((std::set<std::string>{"XA.TXT", "B.TXT", "XC.TXT"}), Listing()) << what;
    EXPECT_EQ("B.TXT", Content("B.TXT")) << what;
    // Back to A.TXT and C.TXT for the next case.
    for (const char* name : {"XA.TXT", "XC.TXT"}) std::rename(name, name + 1);
  }
}

TEST_F(FileFaultsTest, ASourceThatVanishedIsNotFound) {
  fault = [](const char* from, const char* to) {
    unlink(from);  // another program removes it after the directory was read
    return RenameNoReplace(from, to);
  };
  EXPECT_EQ(DosError::kFileNotFound, LinuxDirectory(FaultyRenames()).Rename("B.TXT", "XB.TXT"));
  MakeFile("B.TXT", "B.TXT");
  ExpectTheRunGoesOnPastB("vanished");
  EXPECT_EQ((std::set<std::string>{"XA.TXT", "XC.TXT"}), Listing());
}

TEST_F(FileFaultsTest, ATargetCreatedAfterValidationIsNeverReplaced) {
  fault = [](const char* from, const char* to) {
    MakeFile(to, "theirs");  // another program takes the name meanwhile
    return RenameNoReplace(from, to);
  };
  ExpectTheRunGoesOnPastB("created meanwhile");
  EXPECT_EQ((std::set<std::string>{"XA.TXT", "B.TXT", "XB.TXT", "XC.TXT"}), Listing());
  EXPECT_EQ("B.TXT", Content("B.TXT"));
  EXPECT_EQ("theirs", Content("XB.TXT"));
}

// The directory's read meets `read_fault` once `entries_before_fault`
// entries have come; -1 for opendir itself.
int entries_before_fault = 0;
int read_fault = 0;

DIR* FaultyOpendir(const char* name) {
  if (entries_before_fault >= 0) return opendir(name);
  errno = read_fault;
  return nullptr;
}

dirent* FaultyReaddir(DIR* directory) {
  if (entries_before_fault-- != 0) return readdir(directory);
  errno = read_fault;
  return nullptr;
}

// How many of the first `entries` entries in the kernel's order match *.TXT.
int TxtAmongTheFirst(int entries) {
  int matches = 0;
  DIR* directory = opendir(".");
  for (int n = 0; n < entries; ++n) {
    const std::string name = readdir(directory)->d_name;
    matches += name.ends_with(".TXT") ? 1 : 0;
  }
  closedir(directory);
  return matches;
}

TEST_F(FileFaultsTest, ADirectoryThatCannotBeReadToItsEndEndsTheRunWithNothingRenamed) {
  const struct {
    const char* name;
    int entries_before_fault;
    int fault;
  } cases[] = {
      {"opendir", -1, EACCES},
      {"the first readdir", 0, EIO},
      {"a readdir after some names", 4, ESTALE},
      {"the readdir that would end the directory", 5, EIO},
  };
  const std::set<std::string> before = Listing();
  for (const auto& c : cases) {
    for (const bool dry : {false, true}) {
      const std::string what = std::string(c.name) + (dry ? ", dry run" : "");
      entries_before_fault = c.entries_before_fault;
      read_fault = c.fault;
      testing::RealDirectoryPlatform platform(dry ? DryRenameMaker() : RealRenameMaker(),
                                              {.opendir = FaultyOpendir, .readdir = FaultyReaddir});
      EXPECT_EQ(6, RunProgram({"*.TXT", "X", "FRONT"}, platform).exit_code) << what;
      EXPECT_EQ(c.fault, platform.directory().read_error().number) << what;
      EXPECT_TRUE(platform.directory().renames().empty()) << what;
      EXPECT_EQ(before, Listing()) << what;

      // The progress screen as it stands: the names read so far, nothing
      // sorted or renamed.
      const int read = c.entries_before_fault < 0 ? 0 : TxtAmongTheFirst(c.entries_before_fault);
      const std::string count = read == 0 ? "" : " " + std::to_string(read);
      const Console& console = platform.console();
      EXPECT_EQ(testing::Indented(30, " Reading Files:" + count), testing::RowText(console, 2))
          << what;
      EXPECT_EQ("", testing::RowText(console, 3)) << what;
      EXPECT_EQ(testing::Indented(30, "Renaming Files:"), testing::RowText(console, 4)) << what;
      EXPECT_EQ("", testing::RowText(console, 5)) << what;
      EXPECT_EQ(1, console.cursor_column()) << what;
      EXPECT_EQ(9, console.cursor_row()) << what;
    }
  }
}

// A run whose new names have another extension than the mask's must meet
// the names of every extension, read afresh: a read of them that fails ends
// the run as a failed first read does, before anything is renamed.
TEST_F(FileFaultsTest, ASecondReadThatFailsEndsTheRunBeforeAnyRename) {
  MakeFile("README");
  MakeFile("NOTES");
  const std::set<std::string> before = Listing();
  for (const bool dry : {false, true}) {
    const std::string what = dry ? "dry run" : "real run";
    // The first read's calls: ".", "..", five names and its end.
    entries_before_fault = 8;
    read_fault = EIO;
    testing::RealDirectoryPlatform platform(dry ? DryRenameMaker() : RealRenameMaker(),
                                            {.opendir = FaultyOpendir, .readdir = FaultyReaddir});
    EXPECT_EQ(6, RunProgram({"*", ".X", "END"}, platform).exit_code) << what;
    EXPECT_EQ(-1, entries_before_fault) << what << ": the second read met the fault";
    EXPECT_EQ(EIO, platform.directory().read_error().number) << what;
    EXPECT_TRUE(platform.directory().renames().empty()) << what;
    EXPECT_EQ(before, Listing()) << what;
  }
}

}  // namespace
}  // namespace tarvine
