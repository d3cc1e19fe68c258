// SPDX-License-Identifier: MIT
#include "command/run_report.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace tarvine {
namespace {

// Compares the report's text with what is expected for records and plans made by hand, so no test
// touches a file system. Small helpers build records that are renamed, refused or in doubt, and
// the tests pass lists of them to RefusalLines, DryRunLines and VerboseLines. The cases go from
// one line per refusal through reasons shared by a whole directory to dry runs, verbose runs,
// names too long and control bytes in names. Texts are compared whole, so a changed space, word or
// line order fails a case, even when the wording of a reason comes from another part of the
// program.
RenameRecord Renamed(std::string old_name, std::string new_name) {
  return {std::move(old_name), std::move(new_name), Refusal::kNone, {}, ""};
}

// `error` is an errno value, which matters where the system refused; `taken_by` is the name of the
// entry in the way and goes with Refusal::kTaken.
RenameRecord Refused(std::string old_name, std::string new_name, Refusal refusal, int error = 0,
                     std::string taken_by = "") {
  // The fields are filled by position: old name, new name, refusal, error, then the entry in the
  // way. A field added among them would shift the rest. The caution is left at its default, which
  // the reports show as no caution.
  return {std::move(old_name), std::move(new_name), refusal, {error}, std::move(taken_by)};
}

// Each row passes a single record, so what comes back is one whole line with its line feed, or
// nothing for a record that was renamed.
TEST(RunReportTest, EachRefusalGetsItsLineWithTheReasonInPlainWords) {
  struct Case {
    std::string name;
    RenameRecord record;
    std::string line;
  };
  // The entry in the way is stored as xb.txt while XB.TXT was asked for, and the line must show
  // the stored spelling. DATAV1.0.TXT has two full stops, which an 8.3 name cannot have. ENOSPC is
  // expected in the words of strerror, which belong to the C library and may differ between
  // systems, so they are asked for and not written out.
  const Case cases[] = {
      {"renamed", Renamed("A.TXT", "XA.TXT"), ""},
      {"taken, named as the entry that has it is stored",
       Refused("B.TXT", "XB.TXT", Refusal::kTaken, 0, "xb.txt"),
       "tarvine: not renamed: B.TXT -> XB.TXT: taken by xb.txt\n"},
      {"two full stops", Refused("DATA.TXT", "DATAV1.0.TXT", Refusal::kInvalidName),
       "tarvine: not renamed: DATA.TXT -> DATAV1.0.TXT: not a valid 8.3 name\n"},
      {"created meanwhile", Refused("C.TXT", "XC.TXT", Refusal::kCreatedMeanwhile),
       "tarvine: not renamed: C.TXT -> XC.TXT: created by another program meanwhile\n"},
      {"read-only file system", Refused("D.TXT", "XD.TXT", Refusal::kSystem, EROFS),
       "tarvine: not renamed: D.TXT -> XD.TXT: read-only file system\n"},
      {"permission denied", Refused("E.TXT", "XE.TXT", Refusal::kSystem, EACCES),
       "tarvine: not renamed: E.TXT -> XE.TXT: permission denied\n"},
      {"the system's own message", Refused("F.TXT", "XF.TXT", Refusal::kSystem, ENOSPC),
       "tarvine: not renamed: F.TXT -> XF.TXT: " + std::string(std::strerror(ENOSPC)) + "\n"},
  };
  for (const Case& c : cases) {
    // No directory errors are passed, so even EROFS counts here as the entry's own reason and the
    // line names the entry.
    EXPECT_EQ(c.line, RefusalLines({c.record})) << "case " << c.name;
  }
}

TEST(RunReportTest, RefusalLinesKeepTheOrderTheRenamesWereAskedForAndSkipTheRenamed) {
  // C.TXT is asked for before B.TXT, so lines sorted by name would fail. The renamed records in
  // between must leave no blank line.
  const std::vector<RenameRecord> renames = {
      Refused("C.TXT", "XC.TXT", Refusal::kCreatedMeanwhile),
      Renamed("A.TXT", "XA.TXT"),
      Refused("B.TXT", "XB.TXT", Refusal::kTaken, 0, "XB.TXT"),
      Renamed("D.TXT", "XD.TXT"),
  };
  EXPECT_EQ(
      "tarvine: not renamed: C.TXT -> XC.TXT: created by another program meanwhile\n"
      "tarvine: not renamed: B.TXT -> XB.TXT: taken by XB.TXT\n",
      RefusalLines(renames));
  // With nothing refused the text is empty, without a heading or a line feed, so it can be joined
  // to other lines as it is.
  EXPECT_EQ("", RefusalLines({Renamed("A.TXT", "XA.TXT")}));
}

// Fixes three things about a shared reason: which refusals are joined in one line, where that line
// stands, and that a single entry is still named and not counted.
TEST(RunReportTest, RefusalsForTheWholeDirectoryAreOneLineForTheRun) {
  // The pairs differ in their names and agree in refusal and error, because only the reason may
  // decide whether two records are joined. `taken` is a reason of one entry and keeps its own line
  // wherever it stands.
  const RenameRecord read_only_a = Refused("A.TXT", "XA.TXT", Refusal::kSystem, EROFS);
  const RenameRecord read_only_b = Refused("B.TXT", "XB.TXT", Refusal::kSystem, EROFS);
  const RenameRecord denied_c = Refused("C.TXT", "XC.TXT", Refusal::kSystem, EACCES);
  const RenameRecord denied_d = Refused("D.TXT", "XD.TXT", Refusal::kSystem, EACCES);
  const RenameRecord taken = Refused("E.TXT", "XE.TXT", Refusal::kTaken, 0, "XE.TXT");
  const RenameRecord unsafe_f = Refused("F.TXT", "XF.TXT", Refusal::kNoSafeRename, ENOSYS);
  const RenameRecord unsafe_g = Refused("G.TXT", "XG.TXT", Refusal::kNoSafeRename, ENOSYS);
  const RenameRecord unsafe_h = Refused("H", "XH", Refusal::kNoSafeDirectoryRename, EPERM);
  const RenameRecord unsafe_i = Refused("I", "XI", Refusal::kNoSafeDirectoryRename, EPERM);
  struct Case {
    std::string name;
    std::vector<RenameRecord> renames;
    // The errors that hold for the whole directory. The same two EACCES records become one line
    // when EACCES is listed here and stay two lines when only EROFS is.
    std::vector<SystemError> directory_errors;
    std::string lines;
  };
  // In the second row read_only_b comes after denied_c, yet it is counted in the line above it,
  // because the joined line stands where read_only_a stood. The last two rows list only EROFS,
  // though their errors are ENOSYS and EPERM: what the file system lacks is joined without its
  // error being listed.
  const Case cases[] = {
      {"every refusal alike, where the first stood",
       {Renamed("Z.TXT", "XZ.TXT"), read_only_a, read_only_b},
       {{EROFS}},
       "tarvine: not renamed: 2 entries: read-only file system\n"},
      {"an entry's own reason keeps its line, in order",
       {taken, read_only_a, denied_c, read_only_b},
       {{EROFS}},
       "tarvine: not renamed: E.TXT -> XE.TXT: taken by XE.TXT\n"
       "tarvine: not renamed: 2 entries: read-only file system\n"
       "tarvine: not renamed: C.TXT -> XC.TXT: permission denied\n"},
      {"each of the directory's reasons a line of its own",
       {denied_c, read_only_a, denied_d, read_only_b},
       {{EROFS}, {EACCES}},
       "tarvine: not renamed: 2 entries: permission denied\n"
       "tarvine: not renamed: 2 entries: read-only file system\n"},
      {"a permission the entry lacks, the directory writable",
       {denied_c, denied_d},
       {{EROFS}},
       "tarvine: not renamed: C.TXT -> XC.TXT: permission denied\n"
       "tarvine: not renamed: D.TXT -> XD.TXT: permission denied\n"},
      {"a single entry named",
       {read_only_a},
       {{EROFS}},
       "tarvine: not renamed: A.TXT -> XA.TXT: read-only file system\n"},
      {"what the file system lacks holds for all of it",
       {unsafe_f, taken, unsafe_g},
       {{EROFS}},
       "tarvine: not renamed: 2 entries: the file system cannot rename without replacing, nor "
       "claim the new name first: Function not implemented\n"
       "tarvine: not renamed: E.TXT -> XE.TXT: taken by XE.TXT\n"},
      {"what it lacks for directories holds for all of them",
       {unsafe_h, Renamed("Z.TXT", "XZ.TXT"), unsafe_i},
       {{EROFS}},
       "tarvine: not renamed: 2 entries: the file system cannot rename a directory without "
       "replacing, nor onto the claim of its new name\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.lines, RefusalLines(c.renames, c.directory_errors)) << "case " << c.name;
  }
  // A long list must still give one line. The number is that of the records, not of different
  // names: all 3000 are copies of one record.
  const std::vector<RenameRecord> many(3000, read_only_a);
  EXPECT_EQ("tarvine: not renamed: 3000 entries: read-only file system\n",
            RefusalLines(many, {{EROFS}}));
}

// A run's renames and the lines listed for them.
struct ListCase {
  std::string name;
  std::vector<RenameRecord> renames;
  std::string lines;
};

TEST(RunReportTest, TheDryRunListsEveryEntryThenCountsThem) {
  // The report takes each outcome from its record and does not work it out again: B.TXT stays
  // refused because of XB.TXT, although XB.TXT is renamed right after it. The word behind the
  // numbers follows the total, so it is "0 of 1 entry" but "0 of 0 entries".
  const ListCase cases[] = {
      {"the documented example",
       {Renamed("A.TXT", "XA.TXT"), Refused("B.TXT", "XB.TXT", Refusal::kTaken, 0, "XB.TXT"),
        Renamed("XB.TXT", "XXB.TXT")},
       "A.TXT -> XA.TXT\n"
       "B.TXT -> XB.TXT  not renamed: taken by XB.TXT\n"
       "XB.TXT -> XXB.TXT\n"
       "2 of 3 entries would be renamed; nothing was renamed (dry run).\n"},
      {"one entry renamed",
       {Renamed("README", "README.X")},
       "README -> README.X\n"
       "1 of 1 entry would be renamed; nothing was renamed (dry run).\n"},
      {"one entry refused",
       {Refused("A.TXT", "XA.TXT", Refusal::kSystem, EROFS)},
       "A.TXT -> XA.TXT  not renamed: read-only file system\n"
       "0 of 1 entry would be renamed; nothing was renamed (dry run).\n"},
      {"nothing asked for",
       {},
       "0 of 0 entries would be renamed; nothing was renamed (dry run).\n"},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(c.lines, DryRunLines(c.renames)) << "case " << c.name;
  }
}

// Builds a record that counts as renamed but carries a doubt. `error` is needed where the doubt
// comes from a failed look at the file system, as with Caution::kCannotTell and EIO.
RenameRecord Cautioned(std::string old_name, std::string new_name, Caution caution,
                       int error = 0) {
  // Starting from Renamed keeps the refusal at kNone; with a refusal set, the entry's line would
  // give that and leave out the caution.
  RenameRecord record = Renamed(std::move(old_name), std::move(new_name));
  record.caution = caution;
  record.error = {error};
  return record;
}

// What only trying can tell is marked, counted as renamed, and counted
// again in the closing line; a full file system is named there once.
TEST(RunReportTest, TheDryRunMarksWhatMayBeRefusedAndCountsIt) {
  // SUB is one of the 2 that would be renamed and also the 1 in the brackets, while the refused
  // B.TXT is in neither number. Only the full file system has its reason repeated in the closing
  // line; an overlay or FUSE adds just the count there.
  const ListCase cases[] = {
      {"an overlay's directory among others",
       {Renamed("A.TXT", "XA.TXT"), Cautioned("SUB", "XSUB", Caution::kOverlayDirectory),
        Refused("B.TXT", "XB.TXT", Refusal::kSystem, EPERM)},
       "A.TXT -> XA.TXT\n"
       "SUB -> XSUB  may be refused: a directory of an overlay file system\n"
       "B.TXT -> XB.TXT  not renamed: permission denied\n"
       "2 of 3 entries would be renamed (1 may be refused); nothing was renamed (dry run).\n"},
      {"FUSE",
       {Cautioned("A", "XA", Caution::kFuse), Cautioned("B", "XB", Caution::kFuse)},
       "A -> XA  may be refused: on a FUSE file system\n"
       "B -> XB  may be refused: on a FUSE file system\n"
       "2 of 2 entries would be renamed (2 may be refused); nothing was renamed (dry run).\n"},
      {"a fact that could not be read",
       {Cautioned("A", "XA", Caution::kCannotTell, EIO)},
       "A -> XA  may be refused: cannot tell: an input/output error\n"
       "1 of 1 entry would be renamed (1 may be refused); nothing was renamed (dry run).\n"},
      {"a full file system",
       {Cautioned("A.DAT", "XA.DAT", Caution::kFull),
        Refused("B.DAT", "XB.DAT", Refusal::kTaken, 0, "XB.DAT"),
        Cautioned("XB.DAT", "XXB.DAT", Caution::kFull)},
       "A.DAT -> XA.DAT  may be refused: the file system is full\n"
       "B.DAT -> XB.DAT  not renamed: taken by XB.DAT\n"
       "XB.DAT -> XXB.DAT  may be refused: the file system is full\n"
       "2 of 3 entries would be renamed (2 may be refused: the file system is full); "
       "nothing was renamed (dry run).\n"},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(c.lines, DryRunLines(c.renames)) << "case " << c.name;
  }
}

// The dry run's lines for what a real run did, closed in the past tense.
TEST(RunReportTest, VerboseListsWhatTheRunDidInTheDryRunsForm) {
  // The entries are those of the dry run's table where the names agree, so that only the closing
  // line differs: "renamed" in place of "would be renamed", and no word of a dry run. In the
  // refused row the record holds a real escape byte, and the expected text holds the four
  // characters that stand for it.
  const ListCase cases[] = {
      {"the documented example",
       {Renamed("A.TXT", "XA.TXT"), Refused("B.TXT", "XB.TXT", Refusal::kTaken, 0, "XB.TXT"),
        Renamed("XB.TXT", "XXB.TXT")},
       "A.TXT -> XA.TXT\n"
       "B.TXT -> XB.TXT  not renamed: taken by XB.TXT\n"
       "XB.TXT -> XXB.TXT\n"
       "2 of 3 entries renamed.\n"},
      {"one entry renamed",
       {Renamed("README", "README.X")},
       "README -> README.X\n1 of 1 entry renamed.\n"},
      {"one entry refused, its control bytes escaped",
       {Refused("A.TXT", "\x1b[2JA.TXT", Refusal::kInvalidName)},
       "A.TXT -> \\x1b[2JA.TXT  not renamed: not a valid 8.3 name\n0 of 1 entry renamed.\n"},
      {"nothing asked for", {}, "0 of 0 entries renamed.\n"},
  };
  for (const ListCase& c : cases) {
    EXPECT_EQ(c.lines, VerboseLines(c.renames)) << "case " << c.name;
  }
}

// Uses the overload that takes planned names. Here no rename has been asked for, so there are no
// refusals or cautions to show, and the only mark an entry can get is that its name is too long.
TEST(RunReportTest, ARunThatStopsOnANameTooLongListsEveryNewNameAndMarksEachTooLong) {
  struct Case {
    std::string name;
    std::vector<PlannedName> plan;
    std::string lines;
  };
  // ABCDEFGX has 8 characters and fits, ABCDEFGHX has 9 and does not; the extension is not
  // counted. BX fits as well and is listed without a mark, yet the total is 0 of 4, because one
  // name too long keeps every entry from being renamed.
  const Case cases[] = {
      {"eight fit, nine do not",
       {{"ABCDEFG.TXT", "ABCDEFGX.TXT", 8},
        {"ABCDEFGH.TXT", "ABCDEFGHX.TXT", 9},
        {"B", "BX", 2},
        {"LONGNAME", "LONGNAMEXYZ", 11}},
       "ABCDEFG.TXT -> ABCDEFGX.TXT\n"
       "ABCDEFGH.TXT -> ABCDEFGHX.TXT  too long: 9 characters\n"
       "B -> BX\n"
       "LONGNAME -> LONGNAMEXYZ  too long: 11 characters\n"
       "0 of 4 entries would be renamed; nothing was renamed (dry run).\n"},
      {"one entry",
       {{"ABCDEFGH.TXT", "XABCDEFGH.TXT", 9}},
       "ABCDEFGH.TXT -> XABCDEFGH.TXT  too long: 9 characters\n"
       "0 of 1 entry would be renamed; nothing was renamed (dry run).\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.lines, DryRunLines(c.plan)) << "case " << c.name;
  }
}

// Text from the command line reaches the new names, and through them the
// terminal: it shows as typed, but a control code never acts (an escape
// sequence, a line feed that forges a line).
TEST(RunReportTest, ANewNameShowsAsTypedWithItsControlBytesEscaped) {
  struct Case {
    std::string name;
    // The raw bytes as they would come from the command line; `shown` is the same name as the
    // terminal must get it.
    std::string new_name;
    std::string shown;
  };
  // A control byte becomes a backslash, an x and two small hex digits: the line feed turns into
  // \x0a and the bell into \x07. Delete is escaped too, while the bytes c3 a9 form one UTF-8
  // character and stay. A hex escape in a C++ literal takes in every hex digit that follows it, so
  // the names go on with a character that is none, such as [ or X.
  const Case cases[] = {
      {"escape sequence", "\x1b[2JA.TXT", "\\x1b[2JA.TXT"},
      {"line feed and bell", "\n\aA.TXT", "\\x0a\\x07A.TXT"},
      {"heart and delete", "\x03\x7fX.TXT", "\\x03\\x7fX.TXT"},
      {"UTF-8 as it is", "\xc3\xa9X.TXT", "\xc3\xa9X.TXT"},
  };
  // Each name goes through two reports, because the refusals and the dry run put their lines
  // together separately and either could let a byte through.
  for (const Case& c : cases) {
    EXPECT_EQ("tarvine: not renamed: A.TXT -> " + c.shown + ": not a valid 8.3 name\n",
              RefusalLines({Refused("A.TXT", c.new_name, Refusal::kInvalidName)}))
        << "case " << c.name;
    EXPECT_EQ("A.TXT -> " + c.shown +
                  "  not renamed: not a valid 8.3 name\n"
                  "0 of 1 entry would be renamed; nothing was renamed (dry run).\n",
              DryRunLines({Refused("A.TXT", c.new_name, Refusal::kInvalidName)}))
        << "case " << c.name;
  }
  // The vector's type is written out to pick the overload for planned names, as both overloads
  // take a vector. It is the third report that shows new names, and it must escape them too; the
  // length it prints is the one given in the plan.
  EXPECT_EQ(
      "A.TXT -> \\x1b[2JXYZA.TXT  too long: 9 characters\n"
      "0 of 1 entry would be renamed; nothing was renamed (dry run).\n",
      DryRunLines(std::vector<PlannedName>{{"A.TXT", "\x1b[2JXYZA.TXT", 9}}));
}

}  // namespace
}  // namespace tarvine
