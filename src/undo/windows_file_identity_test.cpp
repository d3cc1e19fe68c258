// SPDX-License-Identifier: MIT
#include "undo/windows_file_identity.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testing/temporary_directory.h"

namespace tarvine {
namespace {

// Pins down the volume rules and the field conversions on made-up values, then tries the look-ups
// on real files. The last test holds on to the first LookUp of a file and compares what it finds
// after a rename and after a replacement with it, so its steps depend on their order.
TEST(WindowsFileIdentityTest, FileIndexesAreKeptButOnFatExfatAndRefs) {
  struct Case {
    const wchar_t* file_system;
    IdentityRule rule;
  };
  // Names are compared whole and without regard to case: "fat32" matches FAT32, while "FAT64"
  // matches none and keeps its index.
  const Case cases[] = {
      {L"NTFS", IdentityRule::kInode},      {L"FAT", IdentityRule::kKeptFacts},
      {L"FAT32", IdentityRule::kKeptFacts}, {L"fat32", IdentityRule::kKeptFacts},
      {L"exFAT", IdentityRule::kKeptFacts}, {L"ReFS", IdentityRule::kKeptFacts},
      {L"FAT64", IdentityRule::kInode},
  };
  for (const Case& c : cases) {
    const FileSystemFacts facts = FactsOfVolume(c.file_system, 0xCAFE1234);
    EXPECT_EQ(c.rule, facts.rule) << c.file_system;
    // Under either rule the serial tells one card at a drive letter from
    // the next.
    EXPECT_EQ(0xCAFE1234u, facts.identity);
    EXPECT_TRUE(facts.births_kept);
  }
}

TEST(WindowsFileIdentityTest, TakesEveryFactOfTheHandleWholeInNanosecondsSince1970) {
  // 1970-01-01 is 116444736000000000 ticks of 100 ns after 1601-01-01.
  const FILETIME unix_epoch{0xD53E8000u, 0x019DB1DEu};
  EXPECT_EQ(0u, NanosecondsSince1970(unix_epoch));
  // Zero is 1601, earlier than the epoch; the unsigned subtraction would wrap to a huge time, so
  // the result is held at 0.
  EXPECT_EQ(0u, NanosecondsSince1970(FILETIME{0, 0}));
  EXPECT_EQ(100u, NanosecondsSince1970(FILETIME{0xD53E8001u, 0x019DB1DEu}));

  BY_HANDLE_FILE_INFORMATION information{};
  information.dwVolumeSerialNumber = 0x9ABCDEF0u;
  information.nFileIndexHigh = 0x00010002u;
  // The top bit is set, so a low half widened with its sign would spoil the high half.
  information.nFileIndexLow = 0x80000003u;
  information.nFileSizeHigh = 1;
  information.nFileSizeLow = 5;
  // One tick later than the creation time, 200 against 100 ns, so swapped fields would show.
  information.ftLastWriteTime = FILETIME{0xD53E8002u, 0x019DB1DEu};
  information.ftCreationTime = FILETIME{0xD53E8001u, 0x019DB1DEu};
  const FileIdentity file = IdentityOf(information);
  EXPECT_EQ(0x9ABCDEF0u, file.device);
  EXPECT_EQ(0x0001000280000003u, file.inode);
  EXPECT_EQ(0x100000005u, file.size);
  EXPECT_EQ(200u, file.modified);
  EXPECT_EQ(100u, file.born);
}

using WindowsLookUpTest = testing::TemporaryDirectoryTest;

TEST_F(WindowsLookUpTest, AFileIsItsVolumeAndIndexWhereverItIsRenamed) {
  const DirectoryHere here = LookAtTheDirectoryHere();
  ASSERT_FALSE(here.error.failed()) << here.error.text();
  ASSERT_FALSE(here.file_system.error.failed()) << here.file_system.error.text();
  EXPECT_EQ(std::filesystem::current_path().string(), here.path);
  EXPECT_EQ(here.file_system.identity, here.identity.file_system);

  MakeFile("A.TXT", "four");
  const Lookup before = LookUp("A.TXT");
  ASSERT_TRUE(before.file) << before.error.text();
  EXPECT_EQ(4u, before.file->size);
  EXPECT_EQ(here.identity.device, before.file->device);
  EXPECT_NE(0u, before.file->born);
  EXPECT_FALSE(before.mount_point);

  ASSERT_EQ(0, std::rename("A.TXT", "B.TXT"));
  const Lookup renamed = LookUp("B.TXT");
  ASSERT_TRUE(renamed.file);
  EXPECT_TRUE(IsSameFile(*renamed.file, *before.file, IdentityRule::kInode, 0));
  EXPECT_TRUE(LookUp("A.TXT").error.gone());

  // Another file under the first one's name, its content the same.
  MakeFile("A.TXT", "four");
  // The new file was made while the old one still existed, so the two cannot share an index. The
  // old one must go before the rename, which on Windows fails if the target exists.
  ASSERT_EQ(0, std::remove("B.TXT"));
  ASSERT_EQ(0, std::rename("A.TXT", "B.TXT"));
  const Lookup replaced = LookUp("B.TXT");
  ASSERT_TRUE(replaced.file);
  EXPECT_FALSE(IsSameFile(*replaced.file, *before.file, IdentityRule::kInode, 0));

  const Lookup folder = LookUp(".");
  ASSERT_TRUE(folder.file);
  EXPECT_EQ(here.identity.inode, folder.file->inode);
}

}  // namespace
}  // namespace tarvine
