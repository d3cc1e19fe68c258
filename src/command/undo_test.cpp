// SPDX-License-Identifier: MIT
#include "command/undo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "command/keep_undo_record.h"
#include "testing/fake_directory.h"
#include "testing/temporary_directory.h"

namespace tarvine {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

// Each case runs on a real directory through the real file services: a
// fake stricter than the kernel would hide what undo must cope with.
class UndoTest : public testing::TemporaryDirectoryTest {
 protected:
  // The record of a run about to rename each pair, as the run keeps it.
  static UndoRecord Plan(const std::vector<std::pair<std::string, std::string>>& renames) {
    std::vector<AcceptedRename> accepted;
    for (const auto& [old_name, new_name] : renames) accepted.push_back({old_name, new_name});
    // The identities are looked up during this call, while the old names still hold their files.
    // Each test therefore makes its files, then calls Plan, and only then renames.
    return UndoRecordOfRenames(accepted, *LstatIdentity("."), fs::current_path().string(),
                               LstatIdentity);
  }
  static void Run(const std::string& old_name, const std::string& new_name) {
    fs::rename(old_name, new_name);
  }
  UndoResult TakeBack(const UndoRecord& record, bool dry_run = false) {
    // A new LinuxDirectory for each call, so the names are read as they stand when the undo
    // starts. The flag goes two ways: here it picks the rename maker, in TakeBackRun it sets the
    // wording and skips the look at what was moved.
    LinuxDirectory directory(RenameMakerFor(dry_run));
    return TakeBackRun(record, LinuxUndoServices(directory, Here().device), dry_run);
  }
  static FileIdentity Here() { return *LstatIdentity("."); }
  // Files outside the directory, so Listing() shows only the entries.
  static void SaveOver(const std::string& name, const std::string& content) {
    // The replacement is made while the old file still exists, so the two cannot share an inode
    // number. Writing into the old file would keep its identity, and undo would rightly take it
    // back.
    MakeFile("../" + name + ".saved", content);
    fs::rename("../" + name + ".saved", name);
  }
};

TEST_F(UndoTest, TakesEachRenameBackLatestFirst) {
  struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> plan;
    // May be shorter than the plan: an entry left out stands for one the run had not reached when
    // it stopped.
    std::vector<std::string> done;  // the old names the run renamed, in its order
    std::string out;
    Names after;
  };
  // The chain shows why the order is reversed. AB.TXT -> B.TXT goes first and frees AB.TXT for
  // AAB.TXT; the other way round, AAB.TXT would find AB.TXT taken. In the stopped run, B.TXT and
  // C.TXT still hold their own files, so they are counted neither as back nor as left: 1 of 1, not
  // 1 of 3.
  const Case cases[] = {
      {"a whole run",
       {{"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}},
       {"A.TXT", "B.TXT"},
       "XB.TXT -> B.TXT\nXA.TXT -> A.TXT\n2 of 2 entries renamed back\n",
       {"A.TXT", "B.TXT"}},
      {"a chain: the second took the first's old name",
       {{"AB.TXT", "AAB.TXT"}, {"B.TXT", "AB.TXT"}},
       {"AB.TXT", "B.TXT"},
       "AB.TXT -> B.TXT\nAAB.TXT -> AB.TXT\n2 of 2 entries renamed back\n",
       {"AB.TXT", "B.TXT"}},
      {"a run stopped after the first of three",
       {{"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}, {"C.TXT", "XC.TXT"}},
       {"A.TXT"},
       "XA.TXT -> A.TXT\n1 of 1 entry renamed back\n",
       {"A.TXT", "B.TXT", "C.TXT"}},
      {"a mixed-case name",
       {{"Mixed.Txt", "XMixed.Txt"}},
       {"Mixed.Txt"},
       "XMixed.Txt -> Mixed.Txt\n1 of 1 entry renamed back\n",
       {"Mixed.Txt"}},
  };
  for (const Case& c : cases) {
    // Each file holds its own old name as content, so the check after the undo can tell that the
    // right file came back and not just that the name exists.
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
    // The cases share one directory, so each must leave it empty for the next.
    for (const std::string& name : c.after) fs::remove(name);
  }
}

TEST_F(UndoTest, LeavesAnEntryWhoseNamesNoLongerFitAndSaysWhy) {
  struct Case {
    std::string name;
    // Disturbs only the first entry, after both renames and before the undo reads the directory.
    std::function<void()> after_the_run;
    std::string err;
    Names after;
  };
  // The first two cases pass the look at XA.TXT and fail at the rename, so their reason comes from
  // the file services. The last two fail at the look itself, because XA.TXT holds another file or
  // none. The name a.txt matters because Linux would allow it beside A.TXT, while the file
  // services count it as the same name.
  const Case cases[] = {
      {"the old name taken again",
       [] { MakeFile("A.TXT", "new"); },
       "tarvine: not renamed back: XA.TXT -> A.TXT: A.TXT is taken\n",
       {"A.TXT", "XA.TXT"}},
      {"the old name taken in another case",
       [] { MakeFile("a.txt", "new"); },
       "tarvine: not renamed back: XA.TXT -> A.TXT: A.TXT is taken\n",
       {"a.txt", "XA.TXT"}},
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
    // B.TXT comes last in the plan, so it is back before the disturbed entry is reached; that
    // entry still counts in the total, giving 1 of 2.
    EXPECT_EQ("XB.TXT -> B.TXT\n1 of 2 entries renamed back\n", result.out) << "case " << c.name;
    EXPECT_EQ(c.err, result.err) << "case " << c.name;
    EXPECT_EQ(1, result.exit_code) << "case " << c.name;
    Names expected = c.after;
    expected.insert("B.TXT");
    EXPECT_EQ(expected, Listing()) << "case " << c.name;
    for (const std::string& name : Listing()) fs::remove(name);
    // Only the case that moves the file away leaves one here; for the others, removing a missing
    // file is no error.
    fs::remove("../XA.TXT");
  }
}

// A run killed as it moved an entry by a link leaves the entry under both
// names: it was never renamed, and the second name stays.
TEST_F(UndoTest, AnEntryUnderBothNamesIsPassedOverAsNeverRenamed) {
  MakeFile("A.TXT", "a");
  MakeFile("B.TXT", "b");
  const UndoRecord record = Plan({{"A.TXT", "XA.TXT"}, {"B.TXT", "XB.TXT"}});
  Run("A.TXT", "XA.TXT");
  // Both names now share one inode, so XB.TXT passes the look at the new name. The rename is then
  // refused because B.TXT exists, and the look at B.TXT finds the recorded file there: the entry
  // is dropped without a word, and the total is 1.
  fs::create_hard_link("B.TXT", "XB.TXT");
  const UndoResult result = TakeBack(record);
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back\n", result.out);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(0, result.exit_code);
  EXPECT_EQ((Names{"A.TXT", "B.TXT", "XB.TXT"}), Listing());
}

// A file changed in place is still the file the run renamed.
TEST_F(UndoTest, AFileEditedInPlaceGoesBack) {
  MakeFile("A.TXT", "a");
  const UndoRecord record = Plan({{"A.TXT", "XA.TXT"}});
  Run("A.TXT", "XA.TXT");
  // Appending keeps the inode, and device and inode are all that identity compares. The temporary
  // stream closes at the end of the statement, so the text is on file before the undo starts.
  std::ofstream("XA.TXT", std::ios::app) << " edited";
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back\n", TakeBack(record).out);
  EXPECT_EQ("a edited", Content("A.TXT"));
}

// Another program may save over the new name between the look at it and
// the rename; that file must not stay under the old name.
TEST_F(UndoTest, AFileSavedOverTheNewNameAsItGoesBackStaysWhereItWasSaved) {
  MakeFile("A.TXT", "a");
  const UndoRecord record = Plan({{"A.TXT", "XA.TXT"}});
  Run("A.TXT", "XA.TXT");
  LinuxDirectory directory;
  UndoServices services = LinuxUndoServices(directory, Here().device);
  // Looks first and saves over afterwards, so TakeBackEntry is told that XA.TXT is still the run's
  // file. Its rename then moves the other program's file to A.TXT, the look at A.TXT shows the
  // wrong identity, and a second rename puts it back. The original function is captured by value
  // because this lambda takes its place; calling it through services would never end.
  services.identity_as_read = [&, as_read = services.identity_as_read](std::string_view name) {
    const std::optional<FileIdentity> identity = as_read(name);
    if (name == "XA.TXT") SaveOver("XA.TXT", "theirs");
    return identity;
  };
  const UndoResult result = TakeBackRun(record, services, false);
  EXPECT_EQ("0 of 1 entry renamed back\n", result.out);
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
  // Blocks XC.TXT from going back, as the names differ only in case.
  MakeFile("c.txt");
  const UndoResult result = TakeBack(record, true);
  // AAB.TXT -> AB.TXT is accepted although AB.TXT is still on disk: the dry run has to count the
  // rename before it, AB.TXT -> B.TXT, as done. The refusal stands in this list and not on
  // standard error.
  EXPECT_EQ(
      "XC.TXT -> C.TXT  not renamed back: C.TXT is taken\n"
      "AB.TXT -> B.TXT\n"
      "AAB.TXT -> AB.TXT\n"
      "2 of 3 entries would be renamed back; nothing was renamed (dry run).\n",
      result.out);
  EXPECT_EQ("", result.err);
  EXPECT_EQ(1, result.exit_code);
  EXPECT_EQ((Names{"AAB.TXT", "AB.TXT", "XC.TXT", "c.txt"}), Listing());
}

// The fake logs each call: only the entries the run renamed are asked
// for, latest first, and a refusal's reason is the file services' own.
TEST(UndoFakeTest, AsksOnlyForTheRenamedEntriesLatestFirst) {
  // B.TXT is present under its old name, which makes it the one entry the run never renamed. The
  // positions in this list, 0 to 3, are the second numbers of the identities in the record below.
  testing::FakeDirectory files({"XA.TXT", "B.TXT", "XC.TXT", "XD.TXT"});
  files.RefuseRename("XC.TXT", DosError::kWriteProtected);
  const UndoRecord record{{1, 1},
                          "/d",
                          false,
                          {{"A.TXT", "XA.TXT", {1, 0}},
                           {"B.TXT", "XB.TXT", {1, 1}},
                           {"C.TXT", "XC.TXT", {1, 2}},
                           {"D.TXT", "XD.TXT", {1, 3}}}};
  // A file is known by its place in the fake's list, which a rename keeps.
  const IdentityFn identity = [&files](std::string_view name) -> std::optional<FileIdentity> {
    const auto& entries = files.entries();
    const auto entry = std::find(entries.begin(), entries.end(), name);
    // A name not in the list gives no identity, which equals no recorded one. So XB.TXT does not
    // match, B.TXT does, and the entry is passed over before any rename is asked for.
    if (entry == entries.end()) return std::nullopt;
    return FileIdentity{1, static_cast<std::uint64_t>(entry - entries.begin())};
  };
  // One function serves for both looks, since the fake's list is always current. The empty last
  // member means there is nothing to call before the renames.
  const UndoServices services{
      files,
      identity,
      identity,
      [](DosError code) { return "code " + std::to_string(static_cast<int>(code)); },
      [] { return 0; },
      {}};
  const UndoResult result = TakeBackRun(record, services, false);
  EXPECT_EQ((std::vector<std::string>{"Rename XD.TXT D.TXT", "Rename XC.TXT C.TXT",
                                      "Rename XA.TXT A.TXT"}),
            files.log());
  EXPECT_EQ("XD.TXT -> D.TXT\nXA.TXT -> A.TXT\n2 of 3 entries renamed back\n", result.out);
  EXPECT_EQ("tarvine: not renamed back: XC.TXT -> C.TXT: code 150\n", result.err);
}

class TakeBackLatestRunTest : public UndoTest {
 protected:
  // The records lie beside the test's directory, not in it, so Listing() never shows them; the
  // destructor has to remove that folder itself.
  TakeBackLatestRunTest()
      : store_(
            (fs::current_path().parent_path() / (fs::current_path().filename().string() + "-state"))
                .string()) {}
  ~TakeBackLatestRunTest() override { fs::remove_all(store_.folder()); }

  // A run as the program makes it: its record kept, then its renames.
  void RealRun(const std::vector<std::pair<std::string, std::string>>& renames) {
    // Keep comes before the renames because Plan needs the files under their old names. A failed
    // ASSERT leaves only this function, not the test that called it.
    ASSERT_EQ(std::nullopt, store_.Keep(Plan(renames)));
    for (const auto& [old_name, new_name] : renames) Run(old_name, new_name);
  }
  UndoResult Undo(
      bool dry_run = false, std::function<int()> signal = [] { return 0; }) {
    LinuxDirectory directory(RenameMakerFor(dry_run));
    UndoServices services = LinuxUndoServices(directory, Here().device);
    // Replaces the program's own signal check, so a test decides at which look a signal appears.
    services.pending_stop_signal = std::move(signal);
    return TakeBackLatestRun(store_, *LstatIdentity("."), services, dry_run);
  }

  UndoStore store_;
};

TEST_F(TakeBackLatestRunTest, TakesBackOneRunAtATimeNewestFirst) {
  MakeFile("A.TXT");
  RealRun({{"A.TXT", "XA.TXT"}});
  // Builds on the first run's result: XA.TXT exists again only once this run is taken back, so the
  // older run cannot go first.
  RealRun({{"XA.TXT", "YXA.TXT"}});
  // A run that renamed nothing has nothing to take back.
  MakeFile("B.TXT");
  MakeFile("XB.TXT");
  // Kept but never carried out. It is the newest record, yet B.TXT still holds its file, so the
  // first undo marks it undone and goes on to the run before it.
  ASSERT_EQ(std::nullopt, store_.Keep(Plan({{"B.TXT", "XB.TXT"}})));

  const UndoResult second = Undo();
  EXPECT_EQ("YXA.TXT -> XA.TXT\n1 of 1 entry renamed back\n", second.out);
  EXPECT_EQ(0, second.exit_code);
  const UndoResult first = Undo();
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back\n", first.out);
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
  // The same answer twice shows that the first dry run left the record unmarked; the real undo
  // below still finds it.
  EXPECT_EQ(expected, Undo(true).out);
  EXPECT_EQ(Names{"XA.TXT"}, Listing());
  EXPECT_EQ("XA.TXT -> A.TXT\n1 of 1 entry renamed back\n", Undo().out);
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
  // The record was left unmarked, so it is found again. C.TXT already holds its file and is passed
  // over, which makes the total 2 and not 3.
  EXPECT_EQ("XB.TXT -> B.TXT\nXA.TXT -> A.TXT\n2 of 2 entries renamed back\n", rest.out);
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
  // A directory is listed in no set order; sorting by name puts the newest record last.
  std::sort(records.begin(), records.end());
  std::string text;
  {
    std::ifstream in(records.back());
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  // Both names have six characters and the new one is valid too, so the line stays well formed and
  // only the checksum gives the edit away.
  text.replace(text.find("XB.TXT"), 6, "XA.TXT");
  std::ofstream(records.back()) << text;

  const UndoResult result = Undo();
  EXPECT_EQ("", result.out);
  EXPECT_EQ("tarvine: cannot undo: the undo record " + records.back().string() +
                " is damaged (its checksum does not match); nothing was renamed back\n",
            result.err);
  EXPECT_EQ(6, result.exit_code);
  // XA.TXT stays as well: the older record is intact, but it is not tried once the newer one is
  // refused.
  EXPECT_EQ((Names{"XA.TXT", "XB.TXT"}), Listing());
}

}  // namespace
}  // namespace tarvine
