// SPDX-License-Identifier: MIT
#include "rename/new_name.h"

#include <gtest/gtest.h>

#include "testing/fake_platform.h"
#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::FakePlatform;
using testing::Indented;
using testing::RowText;

// The entries stand in directory order, not in the sorted order the run works in. A renamed entry
// keeps its place in the directory, so `after` can be read against `entries` position by position.
struct Case {
  std::string name;
  std::vector<std::string> entries;
  // The command line: mask, added text, mode, then the position for INSERT or the start number for
  // NEW.
  std::vector<std::string> words;
  std::vector<std::string> after;  // the entries once the run has ended
  // In these tests 0 means every rename went through, 1 that at least one was refused, and 4 that
  // a new base name was too long.
  int exit_code;
};

// The added text arrives in capitals while the stored name keeps its own case, so x before
// mixed.Txt gives Xmixed.Txt. INSERT counts from 1 and puts the text before the character at that
// position: 3 turns ABCD into AB-CD. The limit applies to the base alone: AB and ABCDEF make 8 and
// pass, AB and ABCDEFG make 9 and end the run.
TEST(AddTextTest, EachModeBuildsItsNamesAndKeepsTheExtension) {
  const Case cases[] = {
      {"front", {"REPORT.TXT"}, {"*.TXT", "a-", "FRONT"}, {"A-REPORT.TXT"}, 0},
      {"front fills 8", {"ABCDEF.TXT"}, {"*.TXT", "AB", "FRONT"}, {"ABABCDEF.TXT"}, 0},
      {"front passes 9 over", {"ABCDEFG.TXT"}, {"*.TXT", "AB", "FRONT"}, {"ABCDEFG.TXT"}, 4},
      {"insert", {"ABCD.TXT"}, {"*.TXT", "-", "INSERT", "3"}, {"AB-CD.TXT"}, 0},
      {"insert at 1", {"ABCD.TXT"}, {"*.TXT", "X", "INSERT", "1"}, {"XABCD.TXT"}, 0},
      {"insert past the end", {"AB.TXT"}, {"*.TXT", "XY", "INSERT", "5"}, {"ABXY.TXT"}, 0},
      {"end", {"A.TXT"}, {"*.TXT", "1", "END"}, {"A1.TXT"}, 0},
      {"end without extension", {"README"}, {"*", "X", "END"}, {"READMEX"}, 0},
      {"extension-less mask", {"README", "A.TXT"}, {"*", "X", "END"}, {"READMEX", "A.TXT"}, 0},
      {"case of the stored name", {"mixed.Txt"}, {"*.TXT", "x", "FRONT"}, {"Xmixed.Txt"}, 0},
  };
  for (const Case& c : cases) {
    FakePlatform platform(c.entries);
    EXPECT_EQ(c.exit_code, platform.Run(c.words).exit_code) << "case " << c.name;
    EXPECT_EQ(c.after, platform.directory().entries()) << "case " << c.name;
  }
}

// Validation checks the length of a name and not whether it is taken, so a clash shows up only at
// the rename itself. It costs that one entry its rename and makes the exit code 1, while the
// entries after it are still tried.
TEST(AddTextTest, OrderDecidesCollisions) {
  const Case cases[] = {
      // A.TXT comes first and finds A1.TXT still taken; then A1.TXT moves on.
      {"end", {"A1.TXT", "A.TXT"}, {"*.TXT", "1", "END"}, {"A11.TXT", "A.TXT"}, 1},
      // AB.TXT moves first, which frees its name for B.TXT.
      {"front", {"B.TXT", "AB.TXT"}, {"*.TXT", "A", "FRONT"}, {"AB.TXT", "AAB.TXT"}, 0},
      // A name taken in another case is taken.
      {"ignoring case", {"A.TXT", "xa.txt"}, {"A.TXT", "X", "FRONT"}, {"A.TXT", "xa.txt"}, 1},
  };
  for (const Case& c : cases) {
    FakePlatform platform(c.entries);
    EXPECT_EQ(c.exit_code, platform.Run(c.words).exit_code) << "case " << c.name;
    EXPECT_EQ(c.after, platform.directory().entries()) << "case " << c.name;
  }
}

// ZZZZZZZ.TXT stands first in the directory, but YYYYYYY.DOC sorts before it and is the one shown.
TEST(AddTextTest, OnlyTheFirstOverLongNameInOrderIsShownAndNothingIsRenamed) {
  FakePlatform platform({"ZZZZZZZ.TXT", "A.TXT", "YYYYYYY.DOC"});
  EXPECT_EQ(4, platform.Run({"*.*", "AB", "FRONT"}).exit_code);
  // The message is centred: 25 characters of label and 13 of name make 38, and 40 - 38 div 2 is
  // column 21.
  EXPECT_EQ(Indented(21, "Name Being Verified was: ABYYYYYYY.DOC"), RowText(platform.console(), 6));
  // A.TXT would fit as ABA.TXT, yet it is not tried either, because the whole table is validated
  // before the first rename.
  EXPECT_EQ(0, platform.directory().rename_calls());
}

TEST(AddTextTest, AFullStopInTheTextIsABaseNameCharacterAndTheFileServicesJudgeTheName) {
  const Case cases[] = {
      {"an extension for an entry without", {"README"}, {"README", ".X", "END"}, {"README.X"}, 0},
      {"a full stop and a number", {"X"}, {"*.*", "ABCD.", "NEW", "1"}, {"ABCD.001"}, 0},
      {"an 8.3 name of its own", {"NOTE"}, {"NOTE", "V1.0", "END"}, {"NOTEV1.0"}, 0},
      // DATAV1.0 passes validation as 8 characters; DATAV1.0.TXT is refused.
      {"two full stops", {"DATA.TXT"}, {"*.TXT", "V1.0", "END"}, {"DATA.TXT"}, 1},
  };
  for (const Case& c : cases) {
    FakePlatform platform(c.entries);
    EXPECT_EQ(c.exit_code, platform.Run(c.words).exit_code) << "case " << c.name;
    EXPECT_EQ(c.after, platform.directory().entries()) << "case " << c.name;
    // One call in the refused case too: the name with two full stops got past validation, and the
    // refusal came from the file services.
    EXPECT_EQ(1, platform.directory().rename_calls()) << "case " << c.name;
  }
}

// RenameAll carries on after a refusal, so C.TXT is still renamed although B.TXT before it was
// not.
TEST(AddTextTest, ARefusalInTheMiddleLeavesOnlyThatFileAndIsShownOnRow5) {
  FakePlatform platform({"A.TXT", "B.TXT", "C.TXT"});
  platform.directory().RefuseRename("B.TXT", DosError::kWriteProtected);
  EXPECT_EQ(1, platform.Run({"*.TXT", "X", "FRONT"}).exit_code);
  EXPECT_EQ((std::vector<std::string>{"XA.TXT", "B.TXT", "XC.TXT"}),
            platform.directory().entries());
  const Console& console = platform.console();
  // The count on row 4 goes up for refused files as well, hence 3 and not 2.
  EXPECT_EQ(Indented(30, "Renaming Files: 3"), RowText(console, 4));
  EXPECT_EQ(Indented(30, "   Not Renamed: 1"), RowText(console, 5));
  // The label fills 16 cells, columns 30 to 45, in light red (12); the count follows at column 46
  // in yellow (14).
  EXPECT_EQ(0x0C, testing::SharedAttribute(console, 30, 5, 16));
  EXPECT_EQ(0x0E, console.cell(46, 5).attr);
}

// Row 5 is written when a rename is refused, so a run without refusals leaves it empty instead of
// showing a count of 0.
TEST(AddTextTest, Row5StaysBlankWhenNothingIsRefused) {
  FakePlatform platform({"A.TXT", "B.TXT"});
  EXPECT_EQ(0, platform.Run({"*.TXT", "X", "FRONT"}).exit_code);
  EXPECT_EQ("", RowText(platform.console(), 5));
  EXPECT_EQ(Indented(30, "Renaming Files: 2"), RowText(platform.console(), 4));
}

// Rounding comes before padding: 9.5 becomes 10 and then 00010. Where text and number already make
// 8 characters or more, no zero is added and no digit is lost, as with A and 10000000.
TEST(NumberTextTest, PadsWithZerosToEightCharactersWithTheText) {
  struct Padding {
    std::string_view add_text;
    double number;
    std::string_view text;
  };
  const Padding cases[] = {
      {"AN-", 3, "00003"},         {"AN-", 0, "00000"},   {"AN-", 2.5, "00003"},
      {"AN-", 0.4, "00000"},       {"AN-", 9.5, "00010"}, {"A", 9999999, "9999999"},
      {"A", 10000000, "10000000"}, {"ABCDEFGH", 3, "3"},  {"ABCDEFG", 10, "10"},
  };
  for (const Padding& c : cases) {
    EXPECT_EQ(c.text, BuildNumberText(c.add_text, c.number).view())
        << "case " << c.add_text << " " << c.number;
  }
}

// The mask and the mode are the same in each case, so only the added text and the start number are
// given.
struct NumberingCase {
  std::string name;
  std::vector<std::string> entries;
  std::string add_text;
  std::string start;
  std::vector<std::string> after;
  int exit_code;
};

TEST(NumberingTest, NumbersInSortedOrderFromTheStart) {
  const NumberingCase cases[] = {
      {"example",
       {"INDEX.TXT", "CHAP2.DOC", "CHAP1.DOC"},
       "AN-",
       "3",
       {"AN-00005.TXT", "AN-00004.DOC", "AN-00003.DOC"},
       0},
      {"from zero", {"X"}, "AN-", "0", {"AN-00000"}, 0},
      {"half rounds up", {"A", "B", "C"}, "AN-", "2.5", {"AN-00003", "AN-00004", "AN-00005"}, 0},
      {"below half", {"A", "B", "C"}, "AN-", "0.4", {"AN-00000", "AN-00001", "AN-00002"}, 0},
      {"shared base", {"A.TXT", "A.BAK"}, "AN-", "3", {"AN-00004.TXT", "AN-00003.BAK"}, 0},
      {"text not a number", {"A"}, "N", "ABC", {"N0000000"}, 0},
      {"five fit",
       {"A", "B", "C", "D", "E"},
       "ABCDEFG",
       "5",
       {"ABCDEFG5", "ABCDEFG6", "ABCDEFG7", "ABCDEFG8", "ABCDEFG9"},
       0},
      {"sixth too long",
       {"A", "B", "C", "D", "E", "F"},
       "ABCDEFG",
       "5",
       {"A", "B", "C", "D", "E", "F"},
       4},
      {"eight characters of text", {"A.TXT"}, "ABCDEFGH", "3", {"A.TXT"}, 4},
      {"largest seven digits", {"A"}, "A", "9999999", {"A9999999"}, 0},
      {"one past", {"A", "B"}, "A", "9999999", {"A", "B"}, 4},
  };
  for (const NumberingCase& c : cases) {
    FakePlatform platform(c.entries);
    EXPECT_EQ(c.exit_code, platform.Run({"*.*", c.add_text, "NEW", c.start}).exit_code)
        << "case " << c.name;
    EXPECT_EQ(c.after, platform.directory().entries()) << "case " << c.name;
  }
}

// The number is written out in full without an exponent, so 1E30 shows as a 1 and 30 zeros.
TEST(NumberingTest, TheFirstNumberTooLongIsShownWithAllItsDigits) {
  struct Over {
    std::vector<std::string> entries;
    std::string add_text;
    std::string start;
    std::string shown;
  };
  const Over cases[] = {
      {{"A.TXT"}, "ABCDEFGH", "3", "ABCDEFGH3.TXT"},
      {{"A", "B", "C", "D", "E", "F"}, "ABCDEFG", "5", "ABCDEFG10"},
      {{"A.DOC"}, "AN-", "1E30", "AN-1" + std::string(30, '0') + ".DOC"},
  };
  for (const Over& c : cases) {
    FakePlatform platform(c.entries);
    EXPECT_EQ(4, platform.Run({"*.*", c.add_text, "NEW", c.start}).exit_code);
    const std::string row = RowText(platform.console(), 6);
    // The indent changes with the length of the centred message, so the comparison starts at its
    // first N.
    EXPECT_EQ("Name Being Verified was: " + c.shown, row.substr(row.find('N')))
        << "case " << c.shown;
    EXPECT_EQ(0, platform.directory().rename_calls()) << "case " << c.shown;
  }
}

// B would have been number 4. The names are settled in the validation pass, so its refusal does
// not move C down from 5.
TEST(NumberingTest, ARefusedFileUsesUpItsNumber) {
  FakePlatform platform({"A", "B", "C"});
  platform.directory().RefuseRename("B", DosError::kAccessDenied);
  EXPECT_EQ(1, platform.Run({"*", "AN-", "NEW", "3"}).exit_code);
  EXPECT_EQ((std::vector<std::string>{"AN-00003", "B", "AN-00005"}),
            platform.directory().entries());
}

// The second run works on the directory the first one left. The sorted order is unchanged, so each
// file is given the name it already has, and that name counts as taken.
TEST(NumberingTest, ASecondRunRefusesEveryFilesOwnName) {
  FakePlatform platform({"A.TXT", "B.TXT"});
  EXPECT_EQ(0, platform.Run({"*.TXT", "AN-", "NEW", "3"}).exit_code);
  EXPECT_EQ(1, platform.Run({"*.TXT", "AN-", "NEW", "3"}).exit_code);
  EXPECT_EQ((std::vector<std::string>{"AN-00003.TXT", "AN-00004.TXT"}),
            platform.directory().entries());
  // Both rows belong to the second run, whose two files were tried and refused.
  EXPECT_EQ(testing::Indented(30, "Renaming Files: 2"), RowText(platform.console(), 4));
  EXPECT_EQ(testing::Indented(30, "   Not Renamed: 2"), RowText(platform.console(), 5));
}

}  // namespace
}  // namespace tarvine
