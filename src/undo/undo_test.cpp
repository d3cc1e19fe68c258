// SPDX-License-Identifier: MIT
#include "undo/undo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "testing/temporary_directory.h"
#include "testing/undo_records.h"
#include "undo/keep_undo_record.h"

namespace tarvine {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// Each case runs on a real directory through the real file services: a
// fake stricter than the kernel would hide what undo must cope with.
class UndoTest : public testing::TemporaryDirectoryTest {
 protected:
  // The record of a run about to rename each pair, as the run keeps it.
  static UndoRecord Plan(const std::vector<std::pair<std::string, std::string>>& renames,
                         IdentityRule rule = IdentityRule::kInode) {
    std::vector<AcceptedRename> accepted;
    for (const auto& [old_name, new_name] : renames) accepted.push_back({old_name, new_name});
    return UndoRecordOfRenames(accepted, Here(), fs::current_path().string(), rule,
                               RecordTimeNow(),
                               [](std::string_view name) { return LookUp(name).file; });
  }
  static void Run(const std::string& old_name, const std::string& new_name) {
    fs::rename(old_name, new_name);
  }
  static UndoResult TakeBack(const UndoRecord& record, bool dry_run = false) {
    if (dry_run) return JudgeTakingBackRun(record, UndoServicesHere());
    const std::unique_ptr<RenameMaker> renames = RealRenameMaker();
    return TakeBackRun(record, *renames, UndoServicesHere());
  }
  static FileIdentity Here() { return *CurrentDirectory(FileSystemHere()).file; }
  // Files outside the directory, so Listing() shows only the entries.
  static void SaveOver(const std::string& name, const std::string& content) {
    MakeFile("../" + name + ".saved", content);
    fs::rename("../" + name + ".saved", name);
  }
};

TEST_F(UndoTest, TakesEachRenameBackLatestFirst) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> plan;
    std::vector<std::string> done;  // the old names the run renamed, in its order
    std::string out;
    Names after;
  };
  const Case cases[] = {
      {"a whole run",
       {{"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}},
       {"A.TXT", "B.TXT"},
       "XB.TXT -> B.TXT\nXA.TXT -> A.TXT\n2 of 2 entries renamed back.\n",
       {"A.TXT", "B.TXT"}},
      {"a chain: the second took the first's old name",
       {{"AB.TXT", "AAB.TXT"}, {"B.TXT", "AB.TXT"}},
       {"AB.TXT", "B.TXT"},
       "AB.TXT -> B.TXT\nAAB.TXT -> AB.TXT\n2 of 2 entries renamed back.\n",
       {"AB.TXT", "B.TXT"}},
      {"a run stopped after the first of three",
       {{"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}, {"C.TXT", "XC.TXT"}},
       {"A.TXT"},
       "XA.TXT -> A.TXT\n1 of 1 entry renamed back.\n",
       {"A.TXT", "B.TXT", "C.TXT"}},
      {"a mixed-case name",
       {{"Mixed.Txt", "XMixed.Txt"}},
       {"Mixed.Txt"},
       "XMixed.Txt -> Mixed.Txt\n1 of 1 entry renamed back.\n",
       {"Mixed.Txt"}},
  };
  for (const Case& c : cases) {
    for (const auto& [old_name, new_name] : c.plan) MakeFile(old_name, old_name);
    const UndoRecord record = Plan(c.plan);
    for (const std::string& old_name : c.done) {
      for (const auto& [planned_old, new_name] : c.plan) {
        if (planned_old == old_name) Run(old_name, new_name);
      }
    }
    const UndoResult result = TakeBack(record);
    EXPECT_EQ(c.out, result.out) << "case " << c.name;
    EXPECT_EQ("", result.err) << "case " << c.name;
    EXPECT_EQ(0, result.exit_code) << "case " << c.name;
    EXPECT_EQ(c.after, Listing()) << "case " << c.name;
    for (const std::string& name : c.after) EXPECT_EQ(name, Content(name)) << "case " << c.name;
    for (const std::string& name : c.after) fs::remove(name);
  }
}

TEST_F(UndoTest, LeavesAnEntryWhoseNamesNoLongerFitAndSaysWhy) {
  struct Case {
    std::string name;
    std::function<void()> after_the_run;
    std::string err;
    Names after;
  };
  const Case cases[] = {
      {"the old name taken again",
       [] { MakeFile("A.TXT", "new"); },
       "tarvine: not renamed back: XA.TXT -> A.TXT: A.TXT is taken\n",
       {"A.TXT", "XA.TXT"}},
      {"saved over under its new name",
       [] { SaveOver("XA.TXT", "new"); },
       "tarvine: not renamed back: XA.TXT -> A.TXT: XA.TXT is no longer the renamed file\n",
       {"XA.TXT"}},
      {"moved away",
       [] { fs::rename("XA.TXT", "../XA.TXT"); },
       "tarvine: not renamed back: XA.TXT -> A.TXT: XA.TXT is no longer the renamed file\n",
       {}},
  };
  for (const Case& c : cases) {
    MakeFile("A.TXT", "a");
    MakeFile("B.TXT", "b");
    const UndoRecord record = Plan({{"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}});
    Run("A.TXT", "XA.TXT");
    Run("B.TXT", "XB.TXT");
    c.after_the_run();
    const UndoResult result = TakeBack(record);
    EXPECT_EQ("XB.TXT -> B.TXT\n1 of 2 entries renamed back.\n", result.out) << "case " << c.name;
    EXPECT_EQ(c.err, result.err) << "case " << c.name;
    EXPECT_EQ(1, result.exit_code) << "case " << c.name;
    Names expected = c.after;
    expected.insert("B.TXT");
    EXPECT_EQ(expected, Listing()) << "case " << c.name;
    for (const std::string& name : Listing()) fs::remove(name);
    fs::remove("../XA.TXT");
  }
}

// An entry with a second link under its new name was never renamed, and
// the second name stays.
TEST_F(UndoTest, AnEntryUnderBothNamesIsPassedOverAsNeverRenamed) {
  MakeFile("A.TXT", "a");
  MakeFile("B.TXT", "b");
  const UndoRecord record = Plan({{"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}});
  Run("A.TXT", "XA.TXT");
  fs::create_hard_link("B.TXT", "XB.TXT");
  const UndoResult result = TakeBack(record);
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back.\n", result.out);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ((Names{"A.TXT", "B.TXT", "XB.TXT"}), Listing());
}

// A file changed in place is still the file the run renamed.
TEST_F(UndoTest, AFileEditedInPlaceGoesBack) {
  MakeFile("A.TXT", "a");
  const UndoRecord record = Plan({{"A.TXT", "XA.TXT"}});
  Run("A.TXT", "XA.TXT");
  std::ofstream("XA.TXT", std::ios::app) << " edited";
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back.\n", TakeBack(record).out);
  EXPECT_EQ("a edited", Content("A.TXT"));
}

// Another program may save over the new name between the look at it and
// the rename; that file must not stay under the old name.
TEST_F(UndoTest, AFileSavedOverTheNewNameAsItGoesBackStaysWhereItWasSaved) {
  MakeFile("A.TXT", "a");
  const UndoRecord record = Plan({{"A.TXT", "XA.TXT"}});
  Run("A.TXT", "XA.TXT");
  const std::unique_ptr<RenameMaker> renames = RealRenameMaker();
  UndoServices services = UndoServicesHere();
  services.look_up = [saved = false](std::string_view name) mutable {
    const Lookup found = LookUp(name);
    if (name == "XA.TXT" && !std::exchange(saved, true)) SaveOver("XA.TXT", "theirs");
    return found;
  };
  const UndoResult result = TakeBackRun(record, *renames, services);
  EXPECT_EQ("0 of 1 entry renamed back.\n", result.out);
  EXPECT_EQ("tarvine: not renamed back: XA.TXT -> A.TXT: XA.TXT is no longer the renamed file\n",
            result.err);
  EXPECT_EQ(1, result.exit_code);
  EXPECT_EQ(Names{"XA.TXT"}, Listing());
  EXPECT_EQ("theirs", Content("XA.TXT"));
}

TEST_F(UndoTest, ADryRunListsWhatItWouldDoAndChangesNothing) {
  MakeFile("AB.TXT");
  MakeFile("B.TXT");
  MakeFile("C.TXT");
  const UndoRecord record = Plan({{"AB.TXT", "AAB.TXT"}, {"B.TXT", "AB.TXT"}, {"C.TXT", "XC.TXT"}});
  Run("AB.TXT", "AAB.TXT");
  Run("B.TXT", "AB.TXT");
  Run("C.TXT", "XC.TXT");
  MakeFile("C.TXT");
  const UndoResult result = TakeBack(record, true);
  EXPECT_EQ(
      "XC.TXT -> C.TXT  not renamed back: C.TXT is taken\n"
      "AB.TXT -> B.TXT\n"
      "AAB.TXT -> AB.TXT\n"
      "2 of 3 entries would be renamed back; nothing was renamed (dry run).\n",
      result.out);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(1, result.exit_code);
  EXPECT_EQ((Names{"AAB.TXT", "AB.TXT", "C.TXT", "XC.TXT"}), Listing());
}

// The directory held both names before the run: a name that differs from
// the old one only in case is no obstacle to taking it back.
TEST_F(UndoTest, ACaseTwinOfTheOldNameIsNoObstacle) {
  MakeFile("A.TXT", "a");
  MakeFile("a.txt", "twin");
  const UndoRecord record = Plan({{"A.TXT", "XA.TXT"}});
  Run("A.TXT", "XA.TXT");
  const UndoResult result = TakeBack(record);
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back.\n", result.out);
  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ("a", Content("A.TXT"));
  EXPECT_EQ("twin", Content("a.txt"));
}

// Refused in the run, an entry is never looked at; what may go back later
// stays in the record, what never can is dropped from it.
TEST_F(UndoTest, TheRecordLeftHoldsOnlyWhatMayStillGoBack) {
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"}) MakeFile(name, name);
  UndoRecord record = Plan({{"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}, {"C.TXT", "XC.TXT"},
                            {"D.TXT", "XD.TXT"}});
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) Run(name, std::string("X") + name);
  record.entries[3].outcome = Outcome::kRefused;
  MakeFile("XD.TXT", "not the run's");  // as if its new name had been taken
  MakeFile("B.TXT", "new");            // its old name taken again
  SaveOver("XC.TXT", "theirs");         // no longer the run's file
  const UndoResult result = TakeBack(record);
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 3 entries renamed back.\n", result.out);
  EXPECT_EQ(
      "tarvine: not renamed back: XC.TXT -> C.TXT: XC.TXT is no longer the renamed file\n"
      "tarvine: not renamed back: XB.TXT -> B.TXT: B.TXT is taken\n",
      result.err);
  EXPECT_EQ(1, result.exit_code);
  EXPECT_EQ(RecordState::kPartlyUndone, result.left.state);
  ASSERT_EQ(1u, result.left.entries.size());
  EXPECT_EQ("B.TXT", result.left.entries[0].old_name);
  EXPECT_EQ(Outcome::kLeft, result.left.entries[0].outcome);
}

// On a card the inode numbers change at each mount, so what the file system
// keeps tells the run's file: a file changed since is not taken back.
TEST_F(UndoTest, WhereInodesAreMadeUpAFileChangedSinceTheRunStays) {
  MakeFile("A.TXT", "a");
  MakeFile("B.TXT", "b");
  const UndoRecord record = Plan({{"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}},
                                 IdentityRule::kKeptFacts);
  Run("A.TXT", "XA.TXT");
  Run("B.TXT", "XB.TXT");
  std::ofstream("XB.TXT", std::ios::app) << " edited";
  const UndoResult result = TakeBack(record);
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 2 entries renamed back.\n", result.out);
  EXPECT_EQ(
      "tarvine: not renamed back: XB.TXT -> B.TXT: XB.TXT is no longer the renamed file, or "
      "changed since the run\n",
      result.err);
  EXPECT_EQ((Names{"A.TXT", "XB.TXT"}), Listing());
}

// Renames that only log what they are asked, refusing those of `refused`.
class LoggedRenames : public RenameMaker {
 public:
  void Make(RenameRecord& record) override {
    log_.push_back(record.old_name + " " + record.new_name);
    if (record.old_name == refused_) return record.Refuse(Refusal::kSystem, {EROFS});
    made_.push_back(record.new_name);
  }
  std::string refused_;
  std::vector<std::string> log_;
  std::vector<std::string> made_;  // the new names of the renames made
};

// Only the entries the run may have renamed are asked for, latest first,
// and a refusal's reason is the renames' own.
TEST(UndoFakeTest, AsksOnlyForTheEntriesTheRunMayHaveRenamedLatestFirst) {
  using testing::MakeUndoEntry;
  const UndoRecord record = testing::MakeUndoRecord(
      {1, 1}, "/d",
      {MakeUndoEntry("A.TXT", "XA.TXT", {1, 10}, Outcome::kRenamed),
       MakeUndoEntry("B.TXT", "XB.TXT", {1, 11}, Outcome::kRefused),
       MakeUndoEntry("C.TXT", "XC.TXT", {1, 12}, Outcome::kRenamed),
       MakeUndoEntry("D.TXT", "XD.TXT", {1, 13}, Outcome::kPlanned)});
  LoggedRenames renames;
  renames.refused_ = "XC.TXT";
  std::vector<std::string> looked_up;
  // Each file under its new name, and after its rename back under its old.
  const auto look_up = [&](std::string_view name) -> Lookup {
    looked_up.emplace_back(name);
    const std::string_view base = name.substr(name[0] == 'X' ? 1 : 0, 1);
    const bool back =
        std::find(renames.made_.begin(), renames.made_.end(), name) != renames.made_.end();
    if (name[0] == 'X' || back) {
      return {FileIdentity{1, static_cast<std::uint64_t>(10 + base[0] - 'A')}, {}};
    }
    return {std::nullopt, {ENOENT}};
  };
  const UndoResult result =
      TakeBackRun(record, renames, {look_up, [] { return 0; }});
  EXPECT_EQ((std::vector<std::string>{"XD.TXT D.TXT", "XC.TXT C.TXT", "XA.TXT A.TXT"}),
            renames.log_);
  EXPECT_EQ(std::find(looked_up.begin(), looked_up.end(), "XB.TXT"), looked_up.end());
  EXPECT_EQ("XD.TXT -> D.TXT\nXA.TXT -> A.TXT\n2 of 3 entries renamed back.\n", result.out);
  EXPECT_EQ("tarvine: not renamed back: XC.TXT -> C.TXT: read-only file system\n", result.err);
}

class TakeBackLatestRunTest : public UndoTest {
 protected:
  TakeBackLatestRunTest()
      : store_(
            (fs::current_path().parent_path() / (fs::current_path().filename().string() + "-state"))
                .string()) {}
  ~TakeBackLatestRunTest() override { fs::remove_all(store_.folder()); }

  // A run as the program makes it: its record kept, then its renames.
  void RealRun(const std::vector<std::pair<std::string, std::string>>& renames) {
    Keep(Plan(renames, rule_));
    for (const auto& [old_name, new_name] : renames) Run(old_name, new_name);
  }
  void Keep(const UndoRecord& record) {
    std::string name;
    ASSERT_EQ(std::nullopt, store_.Keep(record, name));
  }
  UndoResult Undo(
      bool dry_run = false, std::function<int()> signal = [] { return 0; }) {
    UndoServices services = UndoServicesHere();
    services.pending_stop_signal = std::move(signal);
    const std::unique_ptr<Undoing> undo =
        dry_run ? DryUndo(store_.folder(), std::move(services))
                : RealUndo(store_.folder(), RealRenameMaker(), std::move(services));
    return TakeBackLatestRun(*undo, rule_, Here(), fs::current_path().string());
  }

  UndoStore store_;
  IdentityRule rule_ = IdentityRule::kInode;  // how the directory's files are told
};

TEST_F(TakeBackLatestRunTest, TakesBackOneRunAtATimeNewestFirst) {
  MakeFile("A.TXT");
  RealRun({{"A.TXT", "XA.TXT"}});
  RealRun({{"XA.TXT", "YXA.TXT"}});
  // A run that renamed nothing has nothing to take back.
  MakeFile("B.TXT");
  MakeFile("XB.TXT");
  Keep(Plan({{"B.TXT", "XB.TXT"}}));

  const UndoResult second = Undo();
  EXPECT_EQ("YXA.TXT -> XA.TXT\n1 of 1 entry renamed back.\n", second.out);
  EXPECT_EQ(0, second.exit_code);
  const UndoResult first = Undo();
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back.\n", first.out);
  const UndoResult none = Undo();
  EXPECT_EQ("", none.out);
  EXPECT_EQ("tarvine: nothing to undo here\n", none.err);
  EXPECT_EQ(3, none.exit_code);
  EXPECT_EQ((Names{"A.TXT", "B.TXT", "XB.TXT"}), Listing());
}

TEST_F(TakeBackLatestRunTest, ADryRunMarksNothing) {
  MakeFile("A.TXT");
  RealRun({{"A.TXT", "XA.TXT"}});
  const std::string expected =
      "XA.TXT -> A.TXT\n1 of 1 entry would be renamed back; nothing was renamed (dry run).\n";
  EXPECT_EQ(expected, Undo(true).out);
  EXPECT_EQ(expected, Undo(true).out);
  EXPECT_EQ(Names{"XA.TXT"}, Listing());
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back.\n", Undo().out);
}

// Stopped between two renames, the run is still not undone, and the next
// call goes on from where it stopped.
TEST_F(TakeBackLatestRunTest, AStopSignalEndsItBetweenRenamesAndTheNextCallGoesOn) {
  MakeFile("A.TXT");
  MakeFile("B.TXT");
  MakeFile("C.TXT");
  RealRun({{"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}, {"C.TXT", "XC.TXT"}});
  const UndoResult stopped =
      Undo(false, [calls = 0]() mutable { return ++calls > 1 ? SIGINT : 0; });
  EXPECT_EQ(SIGINT, stopped.signal);
  EXPECT_EQ("XC.TXT -> C.TXT\n", stopped.out);
  EXPECT_EQ((Names{"C.TXT", "XA.TXT", "XB.TXT"}), Listing());

  const UndoResult rest = Undo();
  EXPECT_EQ("XB.TXT -> B.TXT\nXA.TXT -> A.TXT\n2 of 2 entries renamed back.\n", rest.out);
  EXPECT_EQ(0, rest.signal);
  EXPECT_EQ((Names{"A.TXT", "B.TXT", "C.TXT"}), Listing());
  EXPECT_EQ(3, Undo().exit_code);
}

TEST_F(TakeBackLatestRunTest, ARecordItCannotTakeChangesNothing) {
  MakeFile("A.TXT");
  RealRun({{"A.TXT", "XA.TXT"}});
  MakeFile("B.TXT");
  RealRun({{"B.TXT", "XB.TXT"}});
  // The newest record, edited by hand.
  std::vector<fs::path> records;
  for (const auto& entry : fs::directory_iterator(store_.folder())) records.push_back(entry.path());
  std::sort(records.begin(), records.end());
  std::string text;
  {
    std::ifstream in(records.back());
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  text.replace(text.find("XB.TXT"), 6, "XA.TXT");
  std::ofstream(records.back()) << text;

  const UndoResult result = Undo();
  EXPECT_EQ("", result.out);
  EXPECT_EQ("tarvine: cannot undo: the undo record " + records.back().string() +
                " is damaged (its checksum does not match); nothing was renamed back\n",
            result.err);
  EXPECT_EQ(6, result.exit_code);
  EXPECT_EQ((Names{"XA.TXT", "XB.TXT"}), Listing());
}

// What could not go back yet stays in the record: the next undo tries it
// first, says so, and the run is done only once nothing of it is left.
TEST_F(TakeBackLatestRunTest, AnUndoLeftUnfinishedIsFinishedByTheNext) {
  MakeFile("A.TXT", "a");
  MakeFile("B.TXT", "b");
  RealRun({{"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}});
  MakeFile("A.TXT", "in the way");
  const UndoResult first = Undo();
  EXPECT_EQ("XB.TXT -> B.TXT\n1 of 2 entries renamed back.\n", first.out);
  EXPECT_EQ("", first.notice);
  EXPECT_TRUE(first.err.starts_with("tarvine: not renamed back: XA.TXT -> A.TXT: A.TXT is taken\n"
                                    "tarvine: 1 rename of the run of "))
      << first.err;
  EXPECT_TRUE(first.err.ends_with(" is still to undo\n")) << first.err;
  EXPECT_EQ(1, first.exit_code);

  // Finished: announced as taken up before the list, with nothing said to
  // be left after it.
  fs::rename("A.TXT", "../IN-THE-WAY");
  const UndoResult second = Undo();
  EXPECT_TRUE(second.notice.starts_with("tarvine: taking up the run of ")) << second.notice;
  EXPECT_TRUE(second.notice.ends_with(", which an earlier undo left unfinished\n"))
      << second.notice;
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back.\n", second.out);
  EXPECT_EQ("", second.err);
  EXPECT_EQ(0, second.exit_code);
  EXPECT_EQ(3, Undo().exit_code);
  EXPECT_EQ((Names{"A.TXT", "B.TXT"}), Listing());
  EXPECT_EQ("a", Content("A.TXT"));
  fs::remove("../IN-THE-WAY");
}

// A run whose every rename was refused has nothing to take back, and is
// passed over without a word.
TEST_F(TakeBackLatestRunTest, ARunThatRenamedNothingIsPassedOverInSilence) {
  MakeFile("A.TXT", "a");
  RealRun({{"A.TXT", "XA.TXT"}});
  MakeFile("B.TXT", "b");
  MakeFile("XB.TXT", "taken");
  UndoRecord refused = Plan({{"B.TXT", "XB.TXT"}});
  refused.entries[0].outcome = Outcome::kRefused;
  Keep(refused);
  const UndoResult result = Undo();
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back.\n", result.out);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(3, Undo().exit_code);
}

// A card is told by its path alone: a run none of whose files is here is
// another card's, mounted at the same place, and is left whole for it.
TEST_F(TakeBackLatestRunTest, ARunOfAnotherCardAtTheSamePathIsLeftWholeForIt) {
  rule_ = IdentityRule::kKeptFacts;
  MakeFile("A.TXT", "this card's");
  RealRun({{"A.TXT", "XA.TXT"}});
  MakeFile("B.TXT", "the other card's");
  RealRun({{"B.TXT", "XB.TXT"}});
  fs::rename("XB.TXT", "../XB.TXT");  // as the other card taken out
  const std::string this_card = "XA.TXT -> A.TXT\n1 of 1 entry ";
  EXPECT_EQ(this_card + "would be renamed back; nothing was renamed (dry run).\n", Undo(true).out);
  const UndoResult result = Undo();
  EXPECT_EQ(this_card + "renamed back.\n", result.out);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ(3, Undo().exit_code);

  fs::rename("../XB.TXT", "XB.TXT");  // the other card put back
  EXPECT_EQ("XB.TXT -> B.TXT\n1 of 1 entry renamed back.\n", Undo().out);
  EXPECT_EQ((Names{"A.TXT", "B.TXT"}), Listing());
}

// Where names are claimed, an undo stopped between a claim and its rename
// leaves an empty file under the old name: the next says what it may be.
TEST_F(TakeBackLatestRunTest, AnEmptyFileOnTheOldNameIsNamedAsAClaimLeftWhereNamesAreClaimed) {
  const std::string claim_left =
      "A.TXT is taken by an empty file, perhaps the claim of an undo that was stopped: remove it "
      "once you have seen that it is empty";
  struct Case {
    std::string name;
    IdentityRule rule;
    std::string in_the_way;
    std::string reason;
  };
  const Case cases[] = {
      {"claimed, empty", IdentityRule::kKeptFacts, "", claim_left},
      {"claimed, not empty", IdentityRule::kKeptFacts, "a file of the user's", "A.TXT is taken"},
      {"never claimed", IdentityRule::kInode, "", "A.TXT is taken"},
  };
  for (const Case& c : cases) {
    rule_ = c.rule;
    MakeFile("A.TXT", "a");
    RealRun({{"A.TXT", "XA.TXT"}});
    MakeFile("A.TXT", c.in_the_way);
    EXPECT_TRUE(Undo(true).out.starts_with("XA.TXT -> A.TXT  not renamed back: " + c.reason + "\n"))
        << "case " << c.name << ", dry";
    EXPECT_TRUE(
        Undo().err.starts_with("tarvine: not renamed back: XA.TXT -> A.TXT: " + c.reason + "\n"))
        << "case " << c.name;
    fs::remove("A.TXT");
    fs::remove("XA.TXT");
    fs::remove_all(store_.folder());
  }
}

}  // namespace
}  // namespace tarvine
