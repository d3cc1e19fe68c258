// SPDX-License-Identifier: MIT
#include "directory/dry_rename.h"

#include <gtest/gtest.h>
#include <linux/magic.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <set>
#include <string>

#include "testing/temporary_directory.h"

namespace tarvine {
namespace {

// Tests the dry run's rename at three levels. The rules are given hand-made facts, so that each
// refusal and caution, and the order among them, can be checked without privileges or special
// mounts. The conversions from statx and statfs results are given hand-made structures. Last,
// whole renames run in a temporary directory, first with the real system calls and then with each
// call made to fail through the shared `fact_fault`, which has to be set before a rename and
// cleared after it. Those tests also check that the directory is left as it was.
constexpr uid_t kRoot = 0;
constexpr uid_t kAlice = 1000;
constexpr uid_t kBob = 1001;

// Where the capabilities cannot be read, only a sticky directory that
// applies leaves the dry run unable to tell.
TEST(DryRenameTest, InAStickyDirectoryOnlyTheOwnersOrCapFownerMayRename) {
  struct Case {
    std::string name;
    bool sticky;
    uid_t directory_owner;
    uid_t entry_owner;
    Credentials user;
    int refusal;
    Caution caution;
  };
  // `fowner` is false here too, but JudgeRename looks at `unread_error` first, so the result is
  // kCannotTell and not EPERM.
  const Credentials alice_unknown{.fsuid = kAlice, .unread_error = ENOSYS};
  // The uid 0 earns nothing by itself: the rule compares owners and then asks for CAP_FOWNER. Root
  // without it is refused in Alice's sticky directory just as Alice is in root's.
  const Case cases[] = {
      {"not sticky", false, kRoot, kBob, {kAlice, false}, 0, Caution::kNone},
      {"the entry's owner", true, kRoot, kAlice, {kAlice, false}, 0, Caution::kNone},
      {"the directory's owner", true, kAlice, kBob, {kAlice, false}, 0, Caution::kNone},
      {"another user's entry", true, kRoot, kBob, {kAlice, false}, EPERM, Caution::kNone},
      {"another user's entry, with CAP_FOWNER", true, kRoot, kBob, {kAlice, true}, 0,
       Caution::kNone},
      {"root without CAP_FOWNER", true, kAlice, kBob, {kRoot, false}, EPERM, Caution::kNone},
      {"root with CAP_FOWNER", true, kAlice, kBob, {kRoot, true}, 0, Caution::kNone},
      {"capabilities unread, not sticky", false, kRoot, kBob, alice_unknown, 0, Caution::kNone},
      {"capabilities unread, her own entry", true, kRoot, kAlice, alice_unknown, 0,
       Caution::kNone},
      {"capabilities unread, another user's entry", true, kRoot, kBob, alice_unknown, 0,
       Caution::kCannotTell},
  };
  for (const Case& c : cases) {
    // The other facts keep their defaults, which refuse nothing, so only the sticky rule can
    // decide the outcome.
    const DirectoryFacts directory{.sticky = c.sticky, .owner = c.directory_owner};
    const DryVerdict verdict = JudgeRename(directory, {.owner = c.entry_owner}, c.user);
    EXPECT_EQ(c.refusal, verdict.refusal) << "case " << c.name;
    EXPECT_EQ(c.caution, verdict.caution) << "case " << c.name;
  }
}

// The kernel's order decides which errno a rename meets when several rules
// refuse it: the lookup, the read-only mount, the entry gone, the
// directory's immutable attribute, its write permission, its append-only
// attribute, then the entry's own attributes and the sticky bit, and last
// a mount on it.
TEST(DryRenameTest, TheFirstRuleThatRefusesGivesTheErrno) {
  struct Case {
    std::string name;
    int error;
    DirectoryFacts directory;
    EntryFacts entry;
  };
  // With neither uid 0 nor CAP_FOWNER, Alice is subject to the sticky rule wherever a case sets it
  // and she owns neither side.
  const Credentials alice{kAlice, false};
  // Where a case breaks two rules, the two mostly carry different errnos, so a swapped order
  // shows. An entry gone on a read-only mount must give EROFS, not ENOENT; an immutable mount
  // point must give EPERM, because the EBUSY check comes last.
  const Case cases[] = {
      {"a plain entry", 0, {}, {}},
      {"no search permission, on a read-only mount",
       EACCES,
       {.lookup_error = EACCES, .read_only = true},
       {}},
      {"a read-only mount, the entry gone", EROFS, {.read_only = true}, {.lookup_error = ENOENT}},
      {"the entry gone, the directory not writable",
       ENOENT,
       {.write_error = EACCES},
       {.lookup_error = ENOENT}},
      {"an immutable directory", EPERM, {.immutable = true}, {}},
      {"an immutable directory not writable",
       EPERM,
       {.immutable = true, .write_error = EACCES},
       {}},
      {"a directory not writable, append-only",
       EACCES,
       {.write_error = EACCES, .append_only = true},
       {}},
      {"an append-only directory", EPERM, {.append_only = true}, {}},
      {"an immutable entry", EPERM, {}, {.immutable = true}},
      {"an append-only entry", EPERM, {}, {.append_only = true}},
      {"another user's entry in a sticky directory",
       EPERM,
       {.sticky = true, .owner = kRoot},
       {.owner = kBob}},
      {"her own entry in a sticky directory",
       0,
       {.sticky = true, .owner = kRoot},
       {.owner = kAlice}},
      {"a mount point", EBUSY, {}, {.mount_point = true}},
      {"an immutable mount point", EPERM, {}, {.immutable = true, .mount_point = true}},
      {"a mount point, the directory not writable",
       EACCES,
       {.write_error = EACCES},
       {.mount_point = true}},
      {"room and kind are no refusal", 0, {.kind = FileSystemKind::kFuse, .full = true}, {}},
  };
  for (const Case& c : cases) {
    // Only the refusal is compared. The last case also earns a caution, which must leave the errno
    // at 0.
    EXPECT_EQ(c.error, JudgeRename(c.directory, c.entry, alice).refusal) << "case " << c.name;
  }
}

TEST(DryRenameTest, OnlyTryingTellsOfRoomOverlayDirectoriesAndFuse) {
  struct Case {
    std::string name;
    Caution caution;
    DirectoryFacts directory;
    EntryFacts entry;
  };
  // The cautions have an order of their own: a fact unread, then lack of room, then an overlay
  // directory, then FUSE. The full overlay therefore reports kFull, and the unread entry in a full
  // directory reports kCannotTell, since JudgeRename returns before it looks at the room.
  const Case cases[] = {
      {"a plain file system", Caution::kNone, {}, {.directory = true}},
      {"a full one", Caution::kFull, {.full = true}, {}},
      {"a file on an overlay", Caution::kNone, {.kind = FileSystemKind::kOverlay}, {}},
      {"a directory on an overlay",
       Caution::kOverlayDirectory,
       {.kind = FileSystemKind::kOverlay},
       {.directory = true}},
      {"a full overlay",
       Caution::kFull,
       {.kind = FileSystemKind::kOverlay, .full = true},
       {.directory = true}},
      {"FUSE", Caution::kFuse, {.kind = FileSystemKind::kFuse}, {}},
      {"a fact of the directory unread", Caution::kCannotTell, {.unread_error = EIO}, {}},
      {"a fact of the entry unread", Caution::kCannotTell, {.full = true}, {.unread_error = EIO}},
  };
  for (const Case& c : cases) {
    const DryVerdict verdict = JudgeRename(c.directory, c.entry, {kAlice, false});
    EXPECT_EQ(0, verdict.refusal) << "case " << c.name;
    EXPECT_EQ(c.caution, verdict.caution) << "case " << c.name;
    // The errno goes with kCannotTell alone; the other cautions must leave it 0, or a caller would
    // see an error where no call failed.
    EXPECT_EQ(c.caution == Caution::kCannotTell ? EIO : 0, verdict.unread_error)
        << "case " << c.name;
  }
}

// `attributes` and `reported` are separate so that a case can set a bit the file system does not
// vouch for. The defaults describe a regular file on device 8:1.
struct statx Status(std::uint64_t attributes, std::uint64_t reported,
                    std::uint32_t device_minor = 1, std::uint16_t mode = S_IFREG | 0644) {
  struct statx status {};
  status.stx_mode = mode;
  // Not 0, the default owner in the facts, so that a conversion that forgets to copy the uid
  // fails.
  status.stx_uid = kBob;
  status.stx_attributes = attributes;
  status.stx_attributes_mask = reported;
  status.stx_dev_major = 8;
  status.stx_dev_minor = device_minor;
  return status;
}

// An attribute counts only where the file system reports it, and a bind
// mount from the same file system shows only by the mount-root attribute.
TEST(DryRenameTest, StatxAttributesCountWhereReported) {
  constexpr std::uint64_t kAll = STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND | STATX_ATTR_MOUNT_ROOT;
  struct Case {
    std::string name;
    struct statx status;
    bool immutable;
    bool append_only;
    bool mount_point;
  };
  // Two cases share device 8:2 and differ only in the mask. With mount roots reported, the clear
  // bit wins and the entry is no mount point; without them, the difference from the directory's
  // 8:1 makes it one. In the last case the bit is set but not reported, and the equal devices
  // decide.
  const Case cases[] = {
      {"plain", Status(0, kAll), false, false, false},
      {"immutable", Status(STATX_ATTR_IMMUTABLE, kAll), true, false, false},
      {"append-only", Status(STATX_ATTR_APPEND, kAll), false, true, false},
      {"attributes not reported", Status(STATX_ATTR_IMMUTABLE | STATX_ATTR_APPEND, 0), false, false,
       false},
      {"a bind mount from the same device", Status(STATX_ATTR_MOUNT_ROOT, kAll), false, false,
       true},
      {"another device, not a mount root (a subvolume)", Status(0, kAll, 2), false, false, false},
      {"another device, mount roots not reported", Status(0, 0, 2), false, false, true},
      {"the same device, mount roots not reported", Status(STATX_ATTR_MOUNT_ROOT, 0), false, false,
       false},
  };
  // The same device as Status gives by default, so only the cases that pass 2 as the minor number
  // differ from it.
  const DirectoryFacts directory{.device_major = 8, .device_minor = 1};
  for (const Case& c : cases) {
    const EntryFacts entry = EntryFromStatus(c.status, directory);
    EXPECT_EQ(c.immutable, entry.immutable) << "case " << c.name;
    EXPECT_EQ(c.append_only, entry.append_only) << "case " << c.name;
    EXPECT_EQ(c.mount_point, entry.mount_point) << "case " << c.name;
    EXPECT_EQ(kBob, entry.owner) << "case " << c.name;
    EXPECT_FALSE(entry.directory) << "case " << c.name;
  }
  // The file type is in the mode bits, so this needs a status of its own; the cases above are all
  // regular files.
  EXPECT_TRUE(EntryFromStatus(Status(0, kAll, 1, S_IFDIR | 0755), directory).directory);
}

struct statfs FileSystem(long type, fsblkcnt_t blocks, fsblkcnt_t available, long flags = 0) {
  struct statfs file_system {};
  file_system.f_type = type;
  file_system.f_blocks = blocks;
  // Kept above f_bavail so that the two cannot be confused: with 7 blocks available this is 107,
  // and a check made on f_bfree would not call the file system full.
  file_system.f_bfree = available + 100;  // the blocks kept for root
  file_system.f_bavail = available;
  file_system.f_flags = flags;
  return file_system;
}

TEST(DryRenameTest, TheDirectorysStatusGivesItsRulesAndItsFileSystem) {
  constexpr long kBtrfs = BTRFS_SUPER_MAGIC;  // of no kind of its own
  struct Case {
    std::string name;
    struct statx status;
    struct statfs file_system;
    DirectoryFacts facts;
  };
  // The cases with 7 and 8 blocks stand on either side of the limit, which is "fewer than 8". With
  // f_blocks at 0 the same comparison would call the file system full, so the case without counted
  // blocks expects `full` to stay false.
  const Case cases[] = {
      {"plain", Status(0, STATX_ATTR_APPEND, 1, S_IFDIR | 0755), FileSystem(kBtrfs, 2048, 1000), {}},
      {"sticky and append-only",
       Status(STATX_ATTR_APPEND, STATX_ATTR_APPEND, 1, S_IFDIR | 01777),
       FileSystem(kBtrfs, 2048, 1000),
       {.append_only = true, .sticky = true}},
      {"immutable",
       Status(STATX_ATTR_IMMUTABLE, STATX_ATTR_IMMUTABLE, 1, S_IFDIR | 0755),
       FileSystem(kBtrfs, 2048, 1000),
       {.immutable = true}},
      {"immutable, not reported",
       Status(STATX_ATTR_IMMUTABLE, 0, 1, S_IFDIR | 0755),
       FileSystem(kBtrfs, 2048, 1000),
       {}},
      {"read-only",
       Status(0, 0, 1, S_IFDIR | 0755),
       FileSystem(kBtrfs, 2048, 1000, ST_RDONLY),
       {.read_only = true}},
      {"a few blocks left to the user",
       Status(0, 0, 1, S_IFDIR | 0755),
       FileSystem(kBtrfs, 2048, 7),
       {.full = true}},
      {"enough left", Status(0, 0, 1, S_IFDIR | 0755), FileSystem(kBtrfs, 2048, 8), {}},
      {"no blocks counted at all",
       Status(0, 0, 1, S_IFDIR | 0755),
       FileSystem(FUSE_SUPER_MAGIC, 0, 0),
       {.kind = FileSystemKind::kFuse}},
      {"an overlay",
       Status(0, 0, 1, S_IFDIR | 0755),
       FileSystem(OVERLAYFS_SUPER_MAGIC, 2048, 1000),
       {.kind = FileSystemKind::kOverlay}},
  };
  for (const Case& c : cases) {
    const DirectoryFacts facts = DirectoryFromStatus(c.status, c.file_system);
    EXPECT_EQ(c.facts.read_only, facts.read_only) << "case " << c.name;
    EXPECT_EQ(c.facts.immutable, facts.immutable) << "case " << c.name;
    EXPECT_EQ(c.facts.append_only, facts.append_only) << "case " << c.name;
    EXPECT_EQ(c.facts.sticky, facts.sticky) << "case " << c.name;
    EXPECT_EQ(c.facts.kind, facts.kind) << "case " << c.name;
    EXPECT_EQ(c.facts.full, facts.full) << "case " << c.name;
    // Compared with the uid that Status sets, because the expected facts in the table leave
    // `owner` at its default.
    EXPECT_EQ(kBob, facts.owner) << "case " << c.name;
    // This and the write error come from faccessat, which ReadDirectoryFacts calls itself; the
    // conversion has to leave both at 0.
    EXPECT_EQ(0, facts.lookup_error) << "case " << c.name;
    EXPECT_EQ(0, facts.write_error) << "case " << c.name;
  }
}

class DryRenameDirectoryTest : public testing::TemporaryDirectoryTest {
 protected:
  // Make returns nothing, so the verdict is read from the record it changes. It looks the old name
  // up relative to the current directory, which must therefore be the one the test made its files
  // in.
  static RenameRecord Judged(DryRenames& renames, const char* old_name) {
    RenameRecord record{.old_name = old_name, .new_name = "NEW.TXT"};
    renames.Make(record);
    return record;
  }
};

TEST_F(DryRenameDirectoryTest, APlainEntryWouldBeRenamedAndAGoneOneNot) {
  MakeFile("A.TXT");
  DryRenames renames;
  const RenameRecord plain = Judged(renames, "A.TXT");
  // True means only that the record was not refused; the listing at the end shows that the file
  // still has its old name.
  EXPECT_TRUE(plain.renamed());
  EXPECT_EQ(Caution::kNone, plain.caution);
  // The entry's statx fails with ENOENT, which counts as a refusal and not as an unread fact, so
  // the errno reaches the record as the system's own.
  const RenameRecord gone = Judged(renames, "GONE.TXT");
  EXPECT_EQ(Refusal::kSystem, gone.refusal);
  EXPECT_EQ(ENOENT, gone.error.number);
  EXPECT_EQ((std::set<std::string>{"A.TXT"}), Listing());
}

// Which fact call fails, and how: each of them answers with `fault` once
// the test sets it, as a kernel, a seccomp filter or a FUSE daemon may.
struct FactFault {
  std::string call;
  int error = 0;
} fact_fault;

// Sets errno before the wrapper returns -1, as a failing system call would, since the code under
// test reads errno right after the call.
bool Faulty(const char* call) {
  if (fact_fault.call != call) return false;
  errno = fact_fault.error;
  return true;
}

// FactCalls holds plain function pointers, and only lambdas without captures convert to those.
// That is why the fault lives in a global and is not passed in.
constexpr FactCalls kFaultyFacts{
    .faccessat = [](int directory, const char* name, int mode, int flags) {
      return Faulty("faccessat") ? -1 : faccessat(directory, name, mode, flags);
    },
    .statx = [](int directory, const char* name, int flags, unsigned mask, struct statx* status) {
      return Faulty("statx") ? -1 : statx(directory, name, flags, mask, status);
    },
    .statfs = [](const char* name, struct statfs* file_system) {
      return Faulty("statfs") ? -1 : statfs(name, file_system);
    },
    .capget = [](cap_user_header_t header, cap_user_data_t data) {
      return Faulty("capget") ? -1 : CapGet(header, data);
    },
};

// A fact that cannot be read never lets a dry run write: its rename is
// refused where the errno means a refusal, and otherwise counts as one that
// may be refused, for that reason. The capabilities count only in a sticky
// directory, which this one is not.
TEST_F(DryRenameDirectoryTest, AFactThatCannotBeReadRefusesOrCannotTellAndWritesNothing) {
  MakeFile("A.TXT", "a");
  const std::set<std::string> before = Listing();
  for (const char* call : {"faccessat", "statx", "statfs", "capget"}) {
    // EPERM and EACCES are on the list of errnos that mean a refusal; the other four are not and
    // must end in a caution.
    for (const int error : {EINVAL, ENOSYS, ENOTSUP, EPERM, EACCES, EIO}) {
      const std::string what = std::string(call) + " failing with errno " + std::to_string(error);
      fact_fault = {call, error};
      DryRenames renames(kFaultyFacts);
      const RenameRecord record = Judged(renames, "A.TXT");
      // Cleared at once, so that the fault cannot outlast the one rename it is meant for.
      fact_fault = {};
      // Make reads the capabilities for every rename, but JudgeRename uses the result, its error
      // included, only once the sticky rule applies. Here it does not, so the failure leaves no
      // trace in the record.
      if (std::string_view(call) == "capget") {
        EXPECT_TRUE(record.renamed()) << what;
        EXPECT_EQ(Caution::kNone, record.caution) << what;
      } else if (error == EPERM || error == EACCES) {
        // A faulty faccessat already fails at the search check, so the later write check is not
        // reached. A faulty statx fails for the directory and the entry alike, and the directory's
        // error is judged first.
        EXPECT_EQ(Refusal::kSystem, record.refusal) << what;
        EXPECT_EQ(error, record.error.number) << what;
      } else {
        EXPECT_TRUE(record.renamed()) << what;
        EXPECT_EQ(Caution::kCannotTell, record.caution) << what;
        // The record's error serves both outcomes: beside a refusal it is the errno the rename
        // would meet, and beside kCannotTell it is that of the call that failed.
        EXPECT_EQ(error, record.error.number) << what;
      }
      EXPECT_EQ(before, Listing()) << what;
      EXPECT_EQ("a", Content("A.TXT")) << what;
    }
  }
}

}  // namespace
}  // namespace tarvine
