// SPDX-License-Identifier: MIT
// Faults of the real file services, met by the real LinuxDirectory on a real
// directory: each errno a rename can fail with gives its DOS code, a whole
// run goes on past the refused rename, and nothing is replaced. Some faults
// are real (a source that vanished, a target another program created after
// the directory was read); the rest are errnos the test hands back in place
// of the kernel's, as no directory of a test can make them happen.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <set>
#include <string>

#include "core/driver.h"
#include "platform/linux_directory.h"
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

constexpr RenameCalls kFaultyCalls{.rename_no_replace = FaultyRename};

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
    testing::RealDirectoryPlatform platform(kFaultyCalls);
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
    EXPECT_EQ(c.code, LinuxDirectory(kFaultyCalls).Rename("B.TXT", "XB.TXT")) << what;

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
  EXPECT_EQ(DosError::kFileNotFound, LinuxDirectory(kFaultyCalls).Rename("B.TXT", "XB.TXT"));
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

}  // namespace
}  // namespace tarvine
