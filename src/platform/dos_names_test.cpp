// SPDX-License-Identifier: MIT
#include "platform/dos_names.h"

#include <gtest/gtest.h>

#include "testing/dos_name_helpers.h"

namespace tarvine {
namespace {

// Tests the DOS rules for names and masks: wildcard matching, which names and masks are valid, and
// the folding of case. Most tests run through a table or list and name the failing case in the
// message. The matching and validity tests also check GlanceAt, the quick look at an unparsed
// name, against the full parse, so that the shortcut cannot disagree with the slower way.
TEST(DosNamesTest, MatchesByTheWildcardRulesOnPaddedFields) {
  struct Case {
    std::string_view mask;
    std::string_view name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "README", true},
      {"*.*", "A.TXT", true},
      {"*", "README", true},
      {"*", "A.TXT", false},  // no full stop: an empty extension
      {"*.", "README", true},
      {"*.TXT", "a.txt", true},  // without regard to case
      {"*.TXT", "A.TX", false},
      {"A*.TXT", "ABC.TXT", true},
      {"A*C.TXT", "ABX.TXT", true},  // what follows "*" is ignored
      {"A*C.TXT", "B.TXT", false},
      {"*.T*", "A.TXT", true},
      {"*.T*", "A", false},
      {"A?", "A", true},  // "?" matches the padding blank
      {"A?", "AB", true},
      {"A?", "ABC", false},
      {"???.???", "AB.C", true},
      {"??", "ABC", false},
      {"CHAP?.DOC", "CHAP1.DOC", true},
      {"CHAP?.DOC", "CHAP10.DOC", false},
      {"ABCDEFGHIJ.TXT", "ABCDEFGH.TXT", true},  // cut to 8 + 3
      {"A.TXTX", "A.TXT", true},
      {"README", "README", true},
      {"README", "READ", false},
      {"*.?", "A.B", true},
      {"*.?", "A", true},
  };
  for (const Case& c : cases) {
    // The mask is split once and then serves both the full match and the glance.
    const DosMask mask(c.mask);
    EXPECT_EQ(c.matches, testing::MaskMatches(mask, c.name))
        << "case " << c.mask << " on " << c.name;
    // A search passes over a name by its extension before it parses it.
    const DosMask::Glance glance = mask.ExtensionMatches(*ParseDosName(c.name))
                                       ? DosMask::Glance::kToParse
                                       : DosMask::Glance::kOtherExtension;
    // The glance judges the extension alone. "A?" on "ABC" does not match, but both extensions are
    // blank, so the glance must still say kToParse.
    EXPECT_EQ(glance, mask.GlanceAt(c.name)) << "case " << c.mask << " on " << c.name;
  }
}

TEST(DosNamesTest, OnlyValid83NamesExist) {
  for (const std::string_view name : {"A", "README", "A.TXT", "ABCDEFGH.TXT", "a.b", "!#$%&'()",
                                      "-@^_`{}~.1", "1.23", "Mixed.Txt", "zZ9.x"}) {
    EXPECT_TRUE(IsDosName(name)) << "case " << name;
    // Parsing and joining the fields again must give back the same text, with its case kept and no
    // padding left in it.
    EXPECT_EQ(name, NameFromFields(*ParseDosName(name)).view()) << "case " << name;
  }
  // These cover a missing base, parts that are empty or too long, a second full stop, and
  // characters outside the allowed set, among them bytes above 127.
  for (const std::string_view name :
       {"",      ".",    "..",        ".profile", "ABCDEFGHI", "A.TXTX",        "A.B.C", "A.",
        "A B",   "A+B",  "A*",        "A?",       "A/B",       "A\\B",          "A:B",   "\xc3\xa9",
        "A\x01", "A.B.", "ABCDEFGH.", "A..B",     "A.TX.",     "ABCDEFGH.TXT1", "\x80"}) {
    EXPECT_FALSE(IsDosName(name)) << "case " << name;
    EXPECT_FALSE(ParseDosName(name)) << "case " << name;
    // Told by a glance too, whether its extension would match or not.
    for (const std::string_view mask : {"*.*", "*.Q"}) {
      // An invalid name must not be passed off as one with another extension. The mask "*.Q" makes
      // this count, since none of these names has that extension.
      EXPECT_NE(DosMask::Glance::kOtherExtension, DosMask(mask).GlanceAt(name))
          << "case " << name << " with " << mask;
    }
  }
}

TEST(DosNamesTest, RejectsMasksThatDosWouldReject) {
  // "*." is a valid mask although a name may not end in a full stop; it asks for names without an
  // extension.
  for (const std::string_view mask : {"*.*", "*", "A?C.T*", "README", "*."}) {
    EXPECT_TRUE(IsValidMask(mask)) << "case " << mask;
  }
  for (const std::string_view mask : {"", ".*", "*.*.*", "A B", "A+B", "[A]"}) {
    EXPECT_FALSE(IsValidMask(mask)) << "case " << mask;
  }
}

TEST(DosNamesTest, FoldCaseUpperCasesOnlyAsciiLetters) {
  // The brace comes right after "z" in ASCII, so a range check that reached one too far would
  // change it.
  EXPECT_EQ("ABC{.TXT", testing::FoldCase("aBc{.txt").view());
}

}  // namespace
}  // namespace tarvine
