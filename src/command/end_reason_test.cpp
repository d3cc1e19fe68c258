// SPDX-License-Identifier: MIT
#include "command/end_reason.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/driver.h"
#include "testing/fake_platform.h"

namespace tarvine {
namespace {

using testing::FakePlatform;

// Runs whole command lines on a fake platform and compares the exit status and the standard-error
// line that the final program state yields. The tests go through EndOf, which builds a platform
// and a run of its own for each call. The tables cover a rejected command line (status 2), nothing
// to rename (3) and a name too long (4); the last test checks that runs which reach their renames
// yield no line. The tables leave out the "tarvine: " prefix and the line feed, which the loops
// add.
struct End {
  int exit_code;
  std::string line;
};

// Runs the whole program on `entries` and tells its end, and the line the
// state it ended with gives.
End EndOf(const std::vector<std::string>& entries, const std::vector<std::string>& words,
          int unlisted_names = 0) {
  FakePlatform platform(entries);
  // The names are compared byte for byte, so a lower-case name such as notes.txt counts as an
  // entry here even though the program does not list it. The lambda refers to `entries`, which
  // outlives it because both are used only within this call.
  const EndFacts here{unlisted_names, [&entries](std::string_view name) {
                        return std::find(entries.begin(), entries.end(), name) != entries.end();
                      }};
  ProgramRun run(platform, words);
  const RunResult result = run.ToTheEnd();
  // The program state is read only after ToTheEnd, since EndReason builds its line from the mask,
  // the words and the names that the finished run leaves behind.
  return {result.exit_code, EndReason(run.program(), result, here)};
}

TEST(EndReasonTest, ARejectedCommandLineNamesWhatTheHelpScreenMarks) {
  struct Case {
    std::vector<std::string> words;
    std::string line;
  };
  // Words are cut before they are quoted, and each field has its own width: SIDEWAYS-AND-MORE is
  // told as the 8 characters SIDEWAYS, and NEW's -12345678 as the 7 characters -123456, while
  // INSERT's 99999 is told whole. Escaping comes after the cut, so the byte 0x7f counts as one of
  // the 8 in SIDE\x7fWAY. A path is told even when the mode is absent, as for A:*.TXT.
  const Case cases[] = {
      {{}, "a mask, a text and a mode are needed"},
      {{"*.TXT", "X"}, "a mask, a text and a mode are needed"},
      {{"*.txt", "x", "sideways"}, "SIDEWAYS is not a mode: FRONT, INSERT, END or NEW"},
      {{"*.TXT", "X", "SIDEWAYS-AND-MORE"}, "SIDEWAYS is not a mode: FRONT, INSERT, END or NEW"},
      {{"../*.txt", "X", "FRONT"}, "../*.TXT has a path: only the current directory is renamed"},
      {{"A:*.TXT", "X"}, "A:*.TXT has a path: only the current directory is renamed"},
      {{"*.TXT", "X", "insert"}, "INSERT needs an insert position: 1 to 8"},
      {{"*.TXT", "X", "INSERT", "12"}, "12 is no insert position: 1 to 8"},
      {{"*.TXT", "X", "INSERT", "0"}, "0 is no insert position: 1 to 8"},
      {{"*.TXT", "X", "INSERT", "-1"}, "-1 is no insert position: 1 to 8"},
      {{"*.TXT", "X", "INSERT", "99999"}, "99999 is no insert position: 1 to 8"},
      {{"*.TXT", "X", "INSERT", "two"}, "two is no insert position: 1 to 8"},
      {{"*.TXT", "AN-", "NEW"}, "NEW needs a start number: 0 or more"},
      {{"*.TXT", "AN-", "NEW", "-5"}, "-5 is no start number: 0 or more"},
      {{"*.TXT", "AN-", "NEW", "-12345678"}, "-123456 is no start number: 0 or more"},
      // The position is checked before the path, as the screen shows.
      {{"../*.TXT", "X", "INSERT", "9"}, "9 is no insert position: 1 to 8"},
      // As typed, but no byte a terminal would act on, nor one of no UTF-8.
      {{"*.TXT", "X", "SIDE\x7fWAYS"}, "SIDE\\x7fWAY is not a mode: FRONT, INSERT, END or NEW"},
      {{"*.TXT", "X", "\xe9t\xe9"}, "\\xe9T\\xe9 is not a mode: FRONT, INSERT, END or NEW"},
      // A first word that looks like an option was taken for the mask.
      {{"-n", "*.TXT", "X", "FRONT"},
       "X is not a mode: FRONT, INSERT, END or NEW; -n was read as the mask: the options are "
       "--dry-run, --verbose, --undo, --help, --version"},
      {{"-h"},
       "a mask, a text and a mode are needed; -h was read as the mask: the options are "
       "--dry-run, --verbose, --undo, --help, --version"},
  };
  for (const Case& c : cases) {
    // The single entry A.TXT is none of the words in the table, so the clause about the shell is
    // not added to any of these lines.
    const End end = EndOf({"A.TXT"}, c.words);
    // The first case has no words, and back() on an empty vector is undefined.
    const std::string name = c.words.empty() ? "no words" : c.words.back();
    EXPECT_EQ(2, end.exit_code) << "case " << name;
    EXPECT_EQ("tarvine: " + c.line + "\n", end.line) << "case " << name;
  }
}

// The clause needs the mask word and at least one later word to be entries. In "A.TXT B.TXT X" the
// third word, X, is read as the mode and rejected, and B.TXT brings the clause. All later words
// are looked at, not just those the mode reads, so B.TXT counts as the fifth word too. The last
// two cases have an entry in only one of the two places and must stay without the clause.
TEST(EndReasonTest, ARejectedCommandLineOfNamesSaysTheShellMayHaveExpandedTheMask) {
  const std::vector<std::string> entries = {"A.TXT", "B.TXT", "C.TXT", "notes.txt"};
  const std::string expanded = "; the shell may have expanded the mask: quote it, as in '*.TXT'";
  struct Case {
    std::string name;
    std::vector<std::string> words;
    std::string line;
  };
  const Case cases[] = {
      {"into the mode",
       {"A.TXT", "B.TXT", "C.TXT", "X", "FRONT"},
       "C.TXT is not a mode: FRONT, INSERT, END or NEW" + expanded},
      {"into the text",
       {"A.TXT", "B.TXT", "X"},
       "X is not a mode: FRONT, INSERT, END or NEW" + expanded},
      {"no text or mode left",
       {"A.TXT", "B.TXT"},
       "a mask, a text and a mode are needed" + expanded},
      {"among names the program cannot see",
       {"notes.txt", "A.TXT", "X", "FRONT"},
       "X is not a mode: FRONT, INSERT, END or NEW" + expanded},
      {"into an extra word",
       {"A.TXT", "X", "INSERT", "9", "B.TXT"},
       "9 is no insert position: 1 to 8" + expanded},
      {"one name alone",
       {"A.TXT", "X", "SIDEWAYS"},
       "SIDEWAYS is not a mode: FRONT, INSERT, END or NEW"},
      {"a name only as the text",
       {"*.TXT", "B.TXT", "SIDEWAYS"},
       "SIDEWAYS is not a mode: FRONT, INSERT, END or NEW"},
  };
  for (const Case& c : cases) {
    const End end = EndOf(entries, c.words);
    EXPECT_EQ(2, end.exit_code) << "case " << c.name;
    EXPECT_EQ("tarvine: " + c.line + "\n", end.line) << "case " << c.name;
  }
  // A valid command of one name is no fault of the shell's.
  EXPECT_EQ("", EndOf(entries, {"A.TXT", "X", "FRONT"}).line);
}

TEST(EndReasonTest, NothingToRenameNamesTheMaskAndTheNamesItCannotSee) {
  struct Case {
    std::string name;
    std::vector<std::string> words;
    // Handed straight to EndFacts and not counted from the entries: 0 leaves the clause out, 1
    // picks the singular wording, and a larger count the plural.
    int unlisted_names;
    std::string line;
  };
  const Case cases[] = {
      {"no match", {"*.png", "X", "FRONT"}, 0, "no entry matches *.PNG"},
      {"a mask the search refuses", {"*.P.NG", "X", "FRONT"}, 0, "no entry matches *.P.NG"},
      {"one long name",
       {"*.JPG", "X", "FRONT"},
       1,
       "no entry matches *.JPG; 1 entry has a name that is not an 8.3 name and is never renamed"},
      {"many long names",
       {"*.JPG", "X", "FRONT"},
       142,
       "no entry matches *.JPG; 142 entries have names that are not 8.3 names and are never "
       "renamed"},
  };
  for (const Case& c : cases) {
    // A.TXT matches none of the masks, so each run ends with nothing found, whatever count is
    // passed.
    const End end = EndOf({"A.TXT"}, c.words, c.unlisted_names);
    EXPECT_EQ(3, end.exit_code) << "case " << c.name;
    EXPECT_EQ("tarvine: " + c.line + "\n", end.line) << "case " << c.name;
  }

  std::vector<std::string> entries;
  // The bound is inclusive, so this makes kMaxNames + 1 entries, one more than a run takes. F0.JPG
  // to F3000.JPG all stay within 8.3 names, so each of them can match.
  for (int i = 0; i <= kMaxNames; ++i) entries.push_back("F" + std::to_string(i) + ".JPG");
  // The names it cannot see are no matter when there are too many it can.
  const End too_many = EndOf(entries, {"*.jpg", "X", "FRONT"}, 5);
  EXPECT_EQ(3, too_many.exit_code);
  // The limit is written out as 3000 here while the loop above follows kMaxNames, so a change of
  // the constant needs a change of this text.
  EXPECT_EQ(
      "tarvine: more than 3000 entries match *.JPG; nothing was renamed (at most 3000 in one "
      "run)\n",
      too_many.line);
}

TEST(EndReasonTest, ANameTooLongNamesTheFirstSuchEntryAsTheScreenDoes) {
  struct Case {
    std::string name;
    std::vector<std::string> entries;
    std::vector<std::string> words;
    std::string line;
  };
  // The entry told is the first in sorted order whose new base name passes 8 characters. In the
  // second case AB becomes ABXYZ, which fits with 5, so ABCDEF with 6 + 3 = 9 is told before
  // ABCDEFGH, though that one is listed first. In the third, each control byte counts as one
  // character, 7 + 2 = 9, although it is printed as the four characters \x7f.
  const Case cases[] = {
      {"in front",
       {"LETTERS.TXT", "A.TXT", "LONGNAME.TXT"},
       {"*.TXT", "an-", "FRONT"},
       "LETTERS.TXT would become AN-LETTERS.TXT, a base name of 10 characters (at most 8)"},
      {"at the end, the first in sorted order, without extension",
       {"ABCDEFGH", "AB", "ABCDEF"},
       {"*", "XYZ", "END"},
       "ABCDEF would become ABCDEFXYZ, a base name of 9 characters (at most 8)"},
      {"a control byte in the text",
       {"ABCDEFG.TXT"},
       {"*.TXT", "\x7f\x7f", "END"},
       "ABCDEFG.TXT would become ABCDEFG\\x7f\\x7f.TXT, a base name of 9 characters (at most "
       "8)"},
  };
  for (const Case& c : cases) {
    const End end = EndOf(c.entries, c.words);
    EXPECT_EQ(4, end.exit_code) << "case " << c.name;
    EXPECT_EQ("tarvine: " + c.line + "; nothing was renamed\n", end.line) << "case " << c.name;
  }
}

TEST(EndReasonTest, ARunThatGotToItsRenamesNeedsNoLine) {
  EXPECT_EQ("", EndOf({"A.TXT"}, {"*.TXT", "X", "FRONT"}).line);
  // XA.TXT is already there, so the rename of A.TXT is refused and the run ends with status 1, a
  // status for which EndReason gives an empty line.
  const End refused = EndOf({"A.TXT", "XA.TXT"}, {"A.TXT", "X", "FRONT"});
  EXPECT_EQ(1, refused.exit_code);
  EXPECT_EQ("", refused.line);
}

}  // namespace
}  // namespace tarvine
