// SPDX-License-Identifier: MIT
#include "command/options.h"

#include <gtest/gtest.h>

namespace tarvine {
namespace {

// Checks what ReadOptions makes of a command line: the flags it sets, the words it leaves in
// `arguments`, the word it reports as `unknown_option` and the notes it puts in `read_as`. The
// first two tests use dashes as typed on a keyboard, with a few en and em dashes, and fix where a
// dash word is refused and where it passes as mask, text or number. The last two turn to words
// whose dashes are look-alike characters or are hidden behind other ones. Most cases are rows of a
// table with a name, which the failure message repeats to tell which row broke.
TEST(OptionsTest, OptionsAreTakenOutWhereverTheyStandAndDashWordsAfterTheModeAreCaught) {
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    bool dry_run;
    bool help;
    bool version;
    // What must be left in `options.arguments`, in the order typed. Only known options are taken
    // out: after FRONT, a refused -n stays here and is also named in `unknown`.
    std::vector<std::string> rest;
    // The first refused word as typed, so -b and not -c when both follow FRONT; empty when no word
    // is refused.
    std::string unknown;
  };
  // The mode sets where dash words begin to be refused. FRONT and END read nothing after them, so
  // the fourth word is already checked; INSERT and NEW read a fourth, so in `INSERT 3 -q` only -q
  // is caught and in `INSERT -1` nothing is. SIDEWAYS is no mode, so the -n behind it passes here.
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
  // Every row compares all five fields, so a row about a refused word also proves that no flag was
  // set and no word was lost on the way.
  for (const Case& c : cases) {
    const Options options = ReadOptions(c.arguments);
    EXPECT_EQ(c.dry_run, options.dry_run) << "case " << c.name;
    EXPECT_EQ(c.help, options.help) << "case " << c.name;
    EXPECT_EQ(c.version, options.version) << "case " << c.name;
    EXPECT_EQ(c.rest, options.arguments) << "case " << c.name;
    EXPECT_EQ(c.unknown, options.unknown_option) << "case " << c.name;
  }
}

// Looks mainly at the word NEW reads as its number, where a dash may be a minus sign. With a digit
// behind the dash it passes, as -0, -5 and -123456x do; with a letter, a second dash or nothing
// behind it, it is refused.
TEST(OptionsTest, ADashWordWhereTheProgramWouldReadItAsSomethingElseIsAnUnknownOption) {
  struct Case {
    std::string name;
    std::vector<std::string> arguments;
    std::string unknown;
  };
  // One en dash before dry-run does not make --dry-run: the word is refused, and reported in the
  // characters it was typed with. As mask or text a plain dash word is left alone, since a file
  // name may hold dashes.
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
      {"a double dash as the text", {"*.TXT", "--", "FRONT"}, ""},
      {"a plain dash as the text", {"*.TXT", "-", "INSERT", "3"}, ""},
      {"a dash word as the mask", {"-*.TXT", "X", "FRONT"}, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.unknown, ReadOptions(c.arguments).unknown_option) << "case " << c.name;
  }
}

// A pasted word is no name: a dash that look-alikes hide or enclose makes it
// an option in every position, the one it shows where it is one.
TEST(OptionsTest, AWordWhoseDashLookAlikesHideIsAnOptionWhereverItStands) {
  // A place in the command line, given as the words before and after the tested one. Joined
  // without it, they are also what must remain once an option is taken out.
  struct Position {
    std::string name;
    std::vector<std::string> before;
    std::vector<std::string> after;
  };
  // Taking the word out may leave too few words, as `*.TXT X` without a mode. ReadOptions must
  // still report no unknown option then.
  const Position positions[] = {
      {"the mask", {}, {"X", "FRONT"}},
      {"the text", {"*.TXT"}, {"FRONT"}},
      {"the mode", {"*.TXT", "X"}, {}},
      {"INSERT's position", {"*.TXT", "X", "INSERT"}, {}},
      {"NEW's number", {"*.TXT", "X", "NEW"}, {}},
      {"after the mode's words", {"*.TXT", "X", "FRONT"}, {}},
  };
  // Three disguises: both dashes replaced by another dash character, plain dashes behind an
  // invisible character or an unusual space, and quotes that came along as part of the word. The
  // last word joins quotes with look-alikes.
  const std::string looks_like_dry_run[] = {
      "\u2010\u2010dry-run", "\u2011\u2011dry-run",   "\u2012\u2012dry-run",
      "\u2013\u2013dry-run", "\u2014\u2014dry-run",   "\u2015\u2015dry-run",
      "\u2212\u2212dry-run", "\uFE63\uFE63dry-run",   "\uFF0D\uFF0Ddry-run",
      "\u2043\u2043dry-run", "\u00AD--dry-run",       "\u200B--dry-run",
      "\uFEFF--dry-run",     "\u00A0--dry-run",       "\u202F--dry-run",
      "\"--dry-run\"",       "\u201C--dry-run\u201D", "'\u2010\u2010dry-run'",
  };
  // The last a minus sign and 5.
  const std::string not_options[] = {"\u2010\u2010dryrun", "\u2212n", "\u201C-x\u201D", "\u22125"};
  for (const Position& at : positions) {
    for (const std::string& word : looks_like_dry_run) {
      std::vector<std::string> arguments = at.before;
      arguments.push_back(word);
      arguments.insert(arguments.end(), at.after.begin(), at.after.end());
      // The same words without the tested one, so an option that left a gap or moved a neighbour
      // would fail.
      std::vector<std::string> rest = at.before;
      rest.insert(rest.end(), at.after.begin(), at.after.end());
      const Options options = ReadOptions(arguments);
      EXPECT_TRUE(options.dry_run) << "case " << at.name << ": " << word;
      EXPECT_EQ(rest, options.arguments) << "case " << at.name << ": " << word;
      EXPECT_EQ("", options.unknown_option) << "case " << at.name << ": " << word;
      // Searched for and not compared whole, because the start of the line shows the typed word,
      // whose form differs from word to word. The line feed makes sure that the option's name ends
      // there.
      EXPECT_NE(std::string::npos, options.read_as.find(" as --dry-run\n"))
          << "case " << at.name << ": " << word;
    }
    // Not one of the options: refused before anything is renamed.
    for (const std::string& word : not_options) {
      std::vector<std::string> arguments = at.before;
      arguments.push_back(word);
      arguments.insert(arguments.end(), at.after.begin(), at.after.end());
      // Reported exactly as typed, quotes and look-alikes included. A minus sign and 5 is refused
      // even as NEW's number, where a plain -5 passes.
      EXPECT_EQ(word, ReadOptions(arguments).unknown_option) << "case " << at.name << ": " << word;
    }
  }
}

// A plain option leaves no note. Each one in look-alikes adds a line, in the order typed, and a
// character that cannot be seen is written as its code point, as <U+200B>.
TEST(OptionsTest, SaysHowAnOptionInLookAlikesWasRead) {
  EXPECT_EQ("", ReadOptions({"*.TXT", "X", "FRONT", "--dry-run"}).read_as);
  EXPECT_EQ(
      "tarvine: read \u2010\u2010undo as --undo\n"
      "tarvine: read <U+200B>--dry-run as --dry-run\n",
      ReadOptions({"\u2010\u2010undo", "\u200B--dry-run"}).read_as);
  // A word whose look-alikes sit inside one argument of several words is
  // no whole option word: it is refused, as a plain one would be.
  EXPECT_EQ("\u2010\u2010dry-run",
            ReadOptions({"*.TXT X FRONT \u2010\u2010dry-run"}).unknown_option);
}

}  // namespace
}  // namespace tarvine
