// SPDX-License-Identifier: MIT
#include "command/options.h"

#include <gtest/gtest.h>

namespace tarvine {
namespace {

// Runs ReadOptions over two tables of command lines. The first checks that exact option words are
// taken out wherever they stand, that the other words keep their order, and that a dash word after
// those the mode reads is reported. The second looks at unknown_option alone, for NEW's number
// position and for en and em dashes. Case names go into the failure messages, and a failed case
// does not stop the ones after it.
TEST(OptionsTest, OptionsAreTakenOutWhereverTheyStandAndDashWordsAfterTheModeAreCaught) {
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    bool dry_run;
    bool help;
    bool version;
    // The words expected to remain, in order. A dash word that is reported as unknown stays among
    // them.
    std::vector<std::string> rest;
    std::string unknown;
  };
  // The mode is the third word left once the options are out. FRONT reads three words, so "-n" as
  // the fourth is reported; INSERT reads four, so "-1" passes there and "-q" as the fifth is
  // reported. SIDEWAYS names no mode, so no word after it is checked. In the last case a single
  // argument holds all the words: the tail splits it at blanks and the tab, which makes "-n" the
  // fourth word although `rest` has one element.
  const Case cases[] = {
      {"none", {"*.TXT", "X", "FRONT"}, false, false, false, {"*.TXT", "X", "FRONT"}, ""},
      {"dry run last",
       {"*.TXT", "X", "FRONT", "--dry-run"},
       true,
       false,
       false,
       {"*.TXT", "X", "FRONT"},
       ""},
      {"dry run first",
       {"--dry-run", "*.JPG", "PIC", "NEW", "1"},
       true,
       false,
       false,
       {"*.JPG", "PIC", "NEW", "1"},
       ""},
      {"between the words",
       {"*.TXT", "--help", "X", "--version", "FRONT"},
       false,
       true,
       true,
       {"*.TXT", "X", "FRONT"},
       ""},
      {"alone", {"--version"}, false, false, true, {}, ""},
      {"only whole words",
       {"--dry-run=yes", "X", "END"},
       false,
       false,
       false,
       {"--dry-run=yes", "X", "END"},
       ""},
      {"dash after FRONT",
       {"*.TXT", "X", "FRONT", "-n"},
       false,
       false,
       false,
       {"*.TXT", "X", "FRONT", "-n"},
       "-n"},
      {"dash after END, any case",
       {"*.TXT", "X", "end", "--dryrun"},
       false,
       false,
       false,
       {"*.TXT", "X", "end", "--dryrun"},
       "--dryrun"},
      {"the first of two",
       {"*.TXT", "X", "FRONT", "a", "-b", "-c"},
       false,
       false,
       false,
       {"*.TXT", "X", "FRONT", "a", "-b", "-c"},
       "-b"},
      {"INSERT reads a fourth",
       {"*.TXT", "X", "INSERT", "-1"},
       false,
       false,
       false,
       {"*.TXT", "X", "INSERT", "-1"},
       ""},
      {"after INSERT's fourth",
       {"*.TXT", "X", "INSERT", "3", "-q"},
       false,
       false,
       false,
       {"*.TXT", "X", "INSERT", "3", "-q"},
       "-q"},
      {"after NEW's fourth",
       {"*.*", "AN-", "NEW", "3", "-v"},
       false,
       false,
       false,
       {"*.*", "AN-", "NEW", "3", "-v"},
       "-v"},
      {"a word of the text",
       {"*.TXT", "-X", "FRONT"},
       false,
       false,
       false,
       {"*.TXT", "-X", "FRONT"},
       ""},
      {"no mode",
       {"*.TXT", "X", "SIDEWAYS", "-n"},
       false,
       false,
       false,
       {"*.TXT", "X", "SIDEWAYS", "-n"},
       ""},
      {"words as the tail splits them",
       {"*.TXT X FRONT\t-n"},
       false,
       false,
       false,
       {"*.TXT X FRONT\t-n"},
       "-n"},
  };
  for (const Case& c : cases) {
    const Options options = ReadOptions(c.arguments);
    EXPECT_EQ(c.dry_run, options.dry_run) << "case " << c.name;
    EXPECT_EQ(c.help, options.help) << "case " << c.name;
    EXPECT_EQ(c.version, options.version) << "case " << c.name;
    EXPECT_EQ(c.rest, options.arguments) << "case " << c.name;
    EXPECT_EQ(c.unknown, options.unknown_option) << "case " << c.name;
  }
}

TEST(OptionsTest, ADashWordWhereTheProgramWouldReadItAsSomethingElseIsAnUnknownOption) {
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    // Empty where no word may be reported.
    std::string unknown;
  };
  // In NEW's fourth word a dash is accepted only when the text reads as a number. "-123456x"
  // passes because just its leading characters are tested, and the first seven, "-123456", are a
  // number. Lower-case "new" works since the mode word is upper-cased before it is looked up. A
  // dash as the second word is the text to add and comes before the positions that are checked, so
  // "--" is not reported there.
  const Case cases[] = {
      {"NEW's number a short option", {"*.DOC", "AN-", "NEW", "-n"}, "-n"},
      {"NEW's number a long option", {"*.DOC", "AN-", "new", "--dry"}, "--dry"},
      {"NEW's number a double dash", {"*.DOC", "AN-", "NEW", "--"}, "--"},
      {"NEW's number a dash alone", {"*.DOC", "AN-", "NEW", "-"}, "-"},
      {"NEW's number minus zero", {"*.DOC", "AN-", "NEW", "-0"}, ""},
      {"NEW's number negative", {"*.DOC", "AN-", "NEW", "-5"}, ""},
      {"NEW's number negative, read to its 7th character", {"*.DOC", "AN-", "NEW", "-123456x"}, ""},
      {"NEW's number with an en dash", {"*.DOC", "AN-", "NEW", "\u2013n"}, "\u2013n"},
      {"an en dash after the mode", {"*.TXT", "X", "FRONT", "\u2013dry-run"}, "\u2013dry-run"},
      {"an em dash after the mode", {"*.TXT", "X", "END", "\u2014n"}, "\u2014n"},
      {"an en dash as the text", {"*.TXT", "\u2013", "FRONT"}, ""},
      {"a double dash as the text", {"*.TXT", "--", "FRONT"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.unknown, ReadOptions(c.arguments).unknown_option) << "case " << c.name;
  }
}

}  // namespace
}  // namespace tarvine
