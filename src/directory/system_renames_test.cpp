// SPDX-License-Identifier: MIT
// Renames on a real directory as a file system without RENAME_NOREPLACE
// makes them: onto a claim of the new name. Another program acts at the
// moments between the calls through the call table.
#include "directory/system_renames.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "directory/linux_directory.h"
#include "reasons/rename_words.h"
#include "testing/temporary_directory.h"

namespace tarvine {
namespace {

namespace fs = std::filesystem;

int no_replace_calls = 0;

// A file system that lacks RENAME_NOREPLACE.
int RenameWithoutNoReplace(const char* /*from*/, const char* /*to*/) {
  ++no_replace_calls;
  errno = EINVAL;
  return -1;
}

// What another program does at a moment of the rename, once.
std::function<void()> after_claim;
std::function<void()> after_watch;
std::function<void()> before_rename;
std::function<void()> after_rename;

// The claim whose opens were watched last.
int watched_fd = -1;

int WatchThenAct(int fd) {
  watched_fd = fd;
  const int result = WatchOpens(fd);
  const int error = errno;
  if (after_watch) std::exchange(after_watch, nullptr)();
  errno = error;
  return result;
}

int CreateThenAct(const char* name) {
  const int fd = CreateNewFile(name);
  if (after_claim) std::exchange(after_claim, nullptr)();
  return fd;
}

int MakeDirectoryThenAct(const char* name, mode_t mode) {
  const int result = mkdir(name, mode);
  if (after_claim) std::exchange(after_claim, nullptr)();
  return result;
}

int ActThenRename(const char* from, const char* to) {
  if (before_rename) std::exchange(before_rename, nullptr)();
  const int result = std::rename(from, to);
  const int error = errno;
  if (after_rename) std::exchange(after_rename, nullptr)();
  errno = error;
  return result;
}

constexpr RenameSystemCalls kWithoutNoReplace{.rename_no_replace = RenameWithoutNoReplace,
                                              .create_new_file = CreateThenAct,
                                              .watch_opens = WatchThenAct,
                                              .mkdir = MakeDirectoryThenAct,
                                              .rename = ActThenRename};

class SystemRenamesTest : public testing::TemporaryDirectoryTest {
 protected:
  SystemRenamesTest() { no_replace_calls = 0; }
  ~SystemRenamesTest() override {
    after_claim = nullptr;
    after_watch = nullptr;
    before_rename = nullptr;
    after_rename = nullptr;
  }

  static RenameRecord Rename(SystemRenames& renames, const char* old_name, const char* new_name) {
    RenameRecord record{.old_name = old_name, .new_name = new_name};
    renames.Make(record);
    return record;
  }
  // Another program's file put under `name` as an editor saves one: made
  // elsewhere, then renamed there.
  static void Save(const std::string& name, const std::string& content) {
    MakeFile("../" + name + ".saved", content);
    fs::rename("../" + name + ".saved", name);
  }
};

TEST_F(SystemRenamesTest, WithoutNoReplaceEveryKindOfEntryMovesAndNothingIsReplaced) {
  MakeFile("A.TXT", "a");
  MakeFile("C.TXT", "c");
  fs::create_directory("DIR");
  MakeFile("DIR/IN.TXT", "in");
  fs::create_directory("DIR2");
  fs::create_symlink("nowhere", "LINK");
  mkfifo("FIFO", 0600);
  LinuxDirectory files(std::make_unique<SystemRenames>(kWithoutNoReplace));
  SearchRecord record;
  ASSERT_EQ(DosError::kNone, files.FindFirst("*.*", record));
  EXPECT_EQ(DosError::kNone, files.Rename("A.TXT", "B.TXT"));
  EXPECT_EQ(DosError::kNone, files.Rename("DIR", "NEWDIR"));
  EXPECT_EQ(DosError::kNone, files.Rename("LINK", "NEWLINK"));
  EXPECT_EQ(DosError::kNone, files.Rename("FIFO", "NEWFIFO"));
  // Unknown to the index: the claim must refuse them.
  MakeFile("D.TXT", "d");
  fs::create_directory("LATE");
  MakeFile("LATE/THEIRS", "theirs");
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("C.TXT", "D.TXT"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("DIR2", "D.TXT"));
  EXPECT_EQ(DosError::kAccessDenied, files.Rename("DIR2", "LATE"));
  EXPECT_EQ("created by another program meanwhile", RefusalReason(files.renames()[4]));
  EXPECT_EQ("a", Content("B.TXT"));
  EXPECT_EQ("c", Content("C.TXT"));
  EXPECT_EQ("d", Content("D.TXT"));
  EXPECT_EQ("in", Content("NEWDIR/IN.TXT"));
  EXPECT_EQ("theirs", Content("LATE/THEIRS"));
  EXPECT_TRUE(fs::is_symlink("NEWLINK"));
  EXPECT_EQ("nowhere", fs::read_symlink("NEWLINK"));
  EXPECT_TRUE(fs::is_fifo("NEWFIFO"));
  EXPECT_EQ((std::set<std::string>{"B.TXT", "C.TXT", "D.TXT", "DIR2", "LATE", "NEWDIR", "NEWFIFO",
                                   "NEWLINK"}),
            Listing());
  // The lack is learnt at the first rename.
  EXPECT_EQ(1, no_replace_calls);
}

// Whatever another program does to the claim before the rename onto it,
// its file stays under the new name and the entry under its old one.
TEST_F(SystemRenamesTest, AClaimThatAnotherProgramTookOverIsNeverReplaced) {
  const struct {
    const char* name;
    bool directory;
    std::function<void()> at_claim;
  } cases[] = {
      {"a file saved over the claim", false, [] { Save("NEW", "theirs"); }},
      {"the claim written to", false, [] { std::ofstream("NEW") << "theirs"; }},
      {"a file saved over a directory's claim", true,
       [] {
         fs::remove("NEW");
         Save("NEW", "theirs");
       }},
      {"a directory's claim filled", true, [] { MakeFile("NEW/THEIRS", "theirs"); }},
  };
  for (const auto& c : cases) {
    for (const std::string& name : Listing()) fs::remove_all(name);
    if (c.directory) {
      fs::create_directory("OLD");
      MakeFile("OLD/IN", "mine");
    } else {
      MakeFile("OLD", "mine");
    }
    after_claim = c.at_claim;
    SystemRenames renames(kWithoutNoReplace);
    const RenameRecord record = Rename(renames, "OLD", "NEW");
    EXPECT_EQ(Refusal::kCreatedMeanwhile, record.refusal) << "case " << c.name;
    EXPECT_EQ((std::set<std::string>{"NEW", "OLD"}), Listing()) << "case " << c.name;
    EXPECT_EQ("mine", Content(c.directory ? "OLD/IN" : "OLD")) << "case " << c.name;
    EXPECT_EQ("theirs", Content(fs::is_directory("NEW") ? "NEW/THEIRS" : "NEW"))
        << "case " << c.name;
  }
}

int Fail(int error) {
  errno = error;
  return -1;
}

// A claim that cannot be made, or a rename onto it that fails: the entry
// keeps its name, and its claim goes again, unless another program has
// taken it over meanwhile. Where the file system lacks either call too,
// no rename can be made without risk.
TEST_F(SystemRenamesTest, ARefusedClaimOrRenameLeavesTheEntryAndOnlyTheirFiles) {
  const struct {
    const char* name;
    RenameSystemCalls calls;
    Refusal refusal;
    int error;
    std::set<std::string> listing;
    const char* new_content = "theirs";  // where NEW is left
  } cases[] = {
      {"the claim refused",
       {.create_new_file = [](const char*) { return Fail(EACCES); }},
       Refusal::kSystem,
       EACCES,
       {"OLD"}},
      {"no file can be created",
       {.create_new_file = [](const char*) { return Fail(ENOSYS); }},
       Refusal::kNoSafeRename,
       ENOSYS,
       {"OLD"}},
      {"the rename fails",
       {.rename = [](const char*, const char*) { return Fail(EXDEV); }},
       Refusal::kSystem,
       EXDEV,
       {"OLD"}},
      {"no rename at all",
       {.rename = [](const char*, const char*) { return Fail(ENOTSUP); }},
       Refusal::kNoSafeRename,
       ENOTSUP,
       {"OLD"}},
      {"the rename fails as the claim is taken over",
       {.rename =
            [](const char*, const char*) {
              Save("NEW", "theirs");
              return Fail(EIO);
            }},
       Refusal::kSystem,
       EIO,
       {"NEW", "OLD"}},
      // A claim that cannot be looked at cannot be told from another
      // program's file: it stays, and the reason is the look's.
      {"the claim cannot be looked at",
       {.lstat_afresh = [](const char*, struct stat*) { return Fail(EIO); }},
       Refusal::kSystem,
       EIO,
       {"NEW", "OLD"},
       ""},
  };
  for (const auto& c : cases) {
    for (const std::string& name : Listing()) fs::remove_all(name);
    MakeFile("OLD", "mine");
    RenameSystemCalls calls = c.calls;
    calls.rename_no_replace = RenameWithoutNoReplace;
    SystemRenames renames(calls);
    const RenameRecord record = Rename(renames, "OLD", "NEW");
    EXPECT_EQ(c.refusal, record.refusal) << "case " << c.name;
    EXPECT_EQ(c.error, record.error.number) << "case " << c.name;
    EXPECT_EQ(c.listing, Listing()) << "case " << c.name;
    EXPECT_EQ("mine", Content("OLD")) << "case " << c.name;
    if (c.listing.contains("NEW")) {
      EXPECT_EQ(c.new_content, Content("NEW")) << "case " << c.name;
    }
  }
}

// A file system that refuses every rename of a directory onto another has
// no safe rename of a directory; in a sticky directory the refusal may be
// the sticky rule's, for that entry alone.
TEST_F(SystemRenamesTest, ADirectoryRefusedOntoItsClaimHasNoSafeRename) {
  const struct {
    const char* name;
    bool directory;
    bool sticky;
    Refusal refusal;
  } cases[] = {
      {"a directory", true, false, Refusal::kNoSafeDirectoryRename},
      {"a directory in a sticky directory", true, true, Refusal::kSystem},
      {"a file", false, false, Refusal::kSystem},
  };
  for (const auto& c : cases) {
    for (const std::string& name : Listing()) fs::remove_all(name);
    if (c.directory) {
      fs::create_directory("OLD");
    } else {
      MakeFile("OLD", "mine");
    }
    fs::permissions(".", fs::perms::sticky_bit,
                    c.sticky ? fs::perm_options::add : fs::perm_options::remove);
    SystemRenames renames({.rename_no_replace = RenameWithoutNoReplace,
                           .rename = [](const char*, const char*) { return Fail(EPERM); }});
    const RenameRecord record = Rename(renames, "OLD", "NEW");
    EXPECT_EQ(c.refusal, record.refusal) << "case " << c.name;
    EXPECT_EQ(EPERM, record.error.number) << "case " << c.name;
    EXPECT_EQ((std::set<std::string>{"OLD"}), Listing()) << "case " << c.name;
  }
}

// Only root can open a claim where the file system keeps permissions.
TEST_F(SystemRenamesTest, AClaimHasNoPermissions) {
  for (const bool directory : {false, true}) {
    for (const std::string& name : Listing()) fs::remove_all(name);
    if (directory) {
      fs::create_directory("OLD");
    } else {
      MakeFile("OLD", "mine");
    }
    fs::perms claimed = fs::perms::unknown;
    after_claim = [&claimed] { claimed = fs::symlink_status("NEW").permissions(); };
    SystemRenames renames(kWithoutNoReplace);
    EXPECT_TRUE(Rename(renames, "OLD", "NEW").renamed()) << "case directory " << directory;
    EXPECT_EQ(fs::perms::none, claimed) << "case directory " << directory;
  }
}

// Another program opening NEW as `flags` say, in a thread of its own, and
// writing into it unless it opens it for reading: started, and waited for
// until the kernel holds its open back for the watch of the claim.
std::thread opener;
void StartOpenerHeldBack(int flags) {
  opener = std::thread([flags] {
    const int fd = open("NEW", flags);
    if (fd >= 0 && (flags & O_ACCMODE) != O_RDONLY) {
      EXPECT_EQ(6, write(fd, "theirs", 6));
    }
    if (fd >= 0) close(fd);
  });
  const OtherOpen held_back =
      (flags & O_ACCMODE) == O_RDONLY ? OtherOpen::kForReading : OtherOpen::kForWriting;
  while (OtherOpenOf(watched_fd) != held_back) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A reader of the claim, as an indexer that opens each new file, goes on
// at once, and the rename is made.
TEST_F(SystemRenamesTest, AReaderOfTheClaimGoesOnAndTheRenameIsMade) {
  MakeFile("OLD", "mine");
  after_watch = [] { StartOpenerHeldBack(O_RDONLY); };
  SystemRenames renames(kWithoutNoReplace);
  EXPECT_TRUE(Rename(renames, "OLD", "NEW").renamed());
  opener.join();
  EXPECT_EQ((std::set<std::string>{"NEW"}), Listing());
  EXPECT_EQ("mine", Content("NEW"));
}

int fd_held_open = -1;

// Whenever another program opens the claim, what it writes into it is kept
// under the new name, with the permissions it would have had, and the entry
// keeps its old one: before the rename, as the claim is left to it; after
// it, as the entry goes back and what was written is copied.
TEST_F(SystemRenamesTest, WhatAnotherProgramWritesIntoTheClaimIsKeptUnderTheNewName) {
  const struct {
    const char* name;
    std::function<void()> at_claim, at_watch, at_rename;
    RenameSystemCalls calls;
    int error = 0;
    std::set<std::string> listing = {"NEW", "OLD"};
  } cases[] = {
      {"opened before the claim was watched",
       [] {
         fd_held_open = open("NEW", O_WRONLY);
         EXPECT_EQ(6, write(fd_held_open, "theirs", 6));
       },
       nullptr, nullptr, kWithoutNoReplace},
      {"opened before the check", nullptr, [] { StartOpenerHeldBack(O_WRONLY | O_TRUNC); }, nullptr,
       kWithoutNoReplace},
      {"opened between the check and the rename", nullptr, nullptr,
       [] { StartOpenerHeldBack(O_WRONLY | O_TRUNC); }, kWithoutNoReplace},
      {"appended to between the check and the rename", nullptr, nullptr,
       [] { StartOpenerHeldBack(O_WRONLY | O_APPEND); }, kWithoutNoReplace},
      {"written into between the check and the rename, unwatched",
       nullptr,
       nullptr,
       [] { std::ofstream("NEW") << "theirs"; },
       {.watch_opens = [](int) { return Fail(EINVAL); }}},
      {"written into, and no file can be made for it",
       nullptr,
       nullptr,
       [] { std::ofstream("NEW") << "theirs"; },
       {.watch_opens = [](int) { return Fail(EINVAL); },
        .create_kept_file = [](const char*) { return Fail(ENOSPC); }},
       ENOSPC,
       {"OLD"}},
      {"written into, and it cannot be read back",
       nullptr,
       nullptr,
       [] { std::ofstream("NEW") << "theirs"; },
       {.watch_opens = [](int) { return Fail(EINVAL); },
        .pread = [](int, void*, size_t, off_t) -> ssize_t { return Fail(EPERM); }},
       EPERM,
       {"OLD"}},
  };
  for (const auto& c : cases) {
    for (const std::string& name : Listing()) fs::remove_all(name);
    MakeFile("OLD", "mine");
    after_claim = c.at_claim;
    after_watch = c.at_watch;
    before_rename = c.at_rename;
    RenameSystemCalls calls = c.calls;
    calls.rename_no_replace = RenameWithoutNoReplace;
    calls.create_new_file = CreateThenAct;
    calls.rename = ActThenRename;
    if (calls.watch_opens == WatchOpens) calls.watch_opens = WatchThenAct;
    SystemRenames renames(calls);
    const RenameRecord record = Rename(renames, "OLD", "NEW");
    if (opener.joinable()) opener.join();
    if (fd_held_open >= 0) close(std::exchange(fd_held_open, -1));
    EXPECT_EQ(Refusal::kWrittenIntoClaim, record.refusal) << "case " << c.name;
    EXPECT_EQ(c.error, record.error.number) << "case " << c.name;
    EXPECT_EQ(c.listing, Listing()) << "case " << c.name;
    EXPECT_EQ("mine", Content("OLD")) << "case " << c.name;
    if (c.listing.contains("NEW")) {
      EXPECT_EQ("theirs", Content("NEW")) << "case " << c.name;
      EXPECT_NE(fs::perms::none, fs::status("NEW").permissions()) << "case " << c.name;
    }
  }
}

// Another program saving over the old name as an editor does: its save
// moves with the rename, or lands under the old name after it and stays
// there, and the entry is under exactly one name at every moment.
TEST_F(SystemRenamesTest, ASaveOverTheOldNameMovesWithTheRenameOrComesAfterIt) {
  const struct {
    const char* name;
    std::function<void()>* moment;
    std::set<std::string> listing;
    const char* new_content;
  } cases[] = {
      {"saved between the claim's check and the rename", &before_rename, {"NEW"}, "save"},
      {"saved once renamed, the claim still held", &after_rename, {"NEW", "OLD"}, "mine"},
  };
  for (const auto& c : cases) {
    for (const std::string& name : Listing()) fs::remove_all(name);
    MakeFile("OLD", "mine");
    SystemRenames renames(kWithoutNoReplace);
    *c.moment = [] { Save("OLD", "save"); };
    EXPECT_TRUE(Rename(renames, "OLD", "NEW").renamed()) << "case " << c.name;
    EXPECT_EQ(c.listing, Listing()) << "case " << c.name;
    if (c.listing.contains("OLD")) {
      EXPECT_EQ("save", Content("OLD")) << "case " << c.name;
    }
    EXPECT_EQ(c.new_content, Content("NEW")) << "case " << c.name;
  }
}

}  // namespace
}  // namespace tarvine
