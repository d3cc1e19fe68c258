// SPDX-License-Identifier: MIT
#include "rename/add_text.h"

#include <gtest/gtest.h>

#include "testing/fake_platform.h"
#include "testing/screen_text.h"

namespace tarvine {
namespace {

using testing::FakePlatform;
using testing::Indented;
using testing::RowText;

// Runs the whole program against a fake directory and compares the exit code, the entries and the
// rows of the screen. Each case has its own platform, so no entry or rename count carries over to
// the next. Files are renamed in sorted order, but a renamed entry keeps its place in the
// directory, so the expected lists follow the order of the entries given.
struct Case {
  std::string name;
  std::vector<std::string> entries;
  std::vector<std::string> words;
  std::vector<std::string> after;  // the entries once the run has ended
  int exit_code;
};

TEST(AddTextTest, EachModeBuildsItsNamesAndKeepsTheExtension) {
  // AB and ABCDEF make exactly 8 characters and pass; AB and ABCDEFG make 9, which ends the run
  // with exit code 4 and the file untouched. The added text is put in upper case, while the stored
  // name keeps its own case.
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

TEST(AddTextTest, OrderDecidesCollisions) {
  // Each name is tried once, against the directory as it stands at that moment. In the first case
  // A1.TXT is free by the end, but A.TXT has had its turn and stays refused.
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

TEST(AddTextTest, OnlyTheFirstOverLongNameInOrderIsShownAndNothingIsRenamed) {
  FakePlatform platform({"ZZZZZZZ.TXT", "A.TXT", "YYYYYYY.DOC"});
  EXPECT_EQ(4, platform.Run({"*.*", "AB", "FRONT"}).exit_code);
  // A.TXT sorts first and fits as ABA.TXT. YYYYYYY.DOC is the first to reach 9 characters, so the
  // check stops there and never comes to ZZZZZZZ.TXT.
  EXPECT_EQ(Indented(21, "Name Being Verified was: ABYYYYYYY.DOC"), RowText(platform.console(), 6));
  // All names are checked before the first rename, so even A.TXT, which fits, keeps its name.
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
    // One call in every case, the refused one too, shows that the name passed the length check and
    // that the refusal came from the file services.
    EXPECT_EQ(1, platform.directory().rename_calls()) << "case " << c.name;
  }
}

TEST(AddTextTest, ARefusalInTheMiddleLeavesOnlyThatFileAndIsShownOnRow5) {
  FakePlatform platform({"A.TXT", "B.TXT", "C.TXT"});
  platform.directory().RefuseRename("B.TXT", DosError::kWriteProtected);
  EXPECT_EQ(1, platform.Run({"*.TXT", "X", "FRONT"}).exit_code);
  EXPECT_EQ((std::vector<std::string>{"XA.TXT", "B.TXT", "XC.TXT"}),
            platform.directory().entries());
  const Console& console = platform.console();
  // The count on row 4 takes in the refused file; row 5 tells how many of those 3 failed.
  EXPECT_EQ(Indented(30, "Renaming Files: 3"), RowText(console, 4));
  EXPECT_EQ(Indented(30, "   Not Renamed: 1"), RowText(console, 5));
  // The label is 16 characters long from column 30, so the count's digit stands at column 46 in a
  // colour of its own.
  EXPECT_EQ(0x0C, testing::SharedAttribute(console, 30, 5, 16));
  EXPECT_EQ(0x0E, console.cell(46, 5).attr);
}

TEST(AddTextTest, Row5StaysBlankWhenNothingIsRefused) {
  FakePlatform platform({"A.TXT", "B.TXT"});
  EXPECT_EQ(0, platform.Run({"*.TXT", "X", "FRONT"}).exit_code);
  EXPECT_EQ("", RowText(platform.console(), 5));
  // Shows that the counts were drawn, so the blank row 5 above is not just an empty screen.
  EXPECT_EQ(Indented(30, "Renaming Files: 2"), RowText(platform.console(), 4));
}

}  // namespace
}  // namespace tarvine
