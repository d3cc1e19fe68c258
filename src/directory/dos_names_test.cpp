// SPDX-License-Identifier: MIT
#include "directory/dos_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "testing/dos_name_helpers.h"

namespace tarvine {
namespace {

// Checks the parsing and rebuilding of names and the matching of masks, first on fixed tables and
// then on 200,000 random texts. The random test holds the table-driven parser to a separate
// predicate written without the table, so that a mistake in the codes or the field positions shows
// as a disagreement. Names that parse are also rebuilt from their fields and must come back byte
// for byte, which covers the case bits and the full stop.
TEST(DosNamesTest, MatchesByTheWildcardRulesOnPaddedFields) {
  struct Case {
    std::string_view mask;
    std::string_view name;
    bool matches;
  };
  // "*.T*" refuses "A" because field 8 must hold a T and has a blank. "*.?" takes both "A.B" and
  // "A": it leaves field 8 open and asks for blanks in fields 9 and 10.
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
    const DosMask mask(c.mask);
    EXPECT_EQ(c.matches, testing::MaskMatches(mask, c.name))
        << "case " << c.mask << " on " << c.name;
  }
}

TEST(DosNamesTest, OnlyValid83NamesExist) {
  for (const std::string_view name : {"A", "README", "A.TXT", "ABCDEFGH.TXT", "a.b", "!#$%&'()",
                                      "-@^_`{}~.1", "1.23", "Mixed.Txt", "zZ9.x"}) {
    EXPECT_TRUE(IsDosName(name)) << "case " << name;
    // The numbers alone would give "MIXED.TXT" for "Mixed.Txt"; the bits of `lower` bring the
    // small letters back.
    EXPECT_EQ(name, NameFromFields(*ParseDosName(name)).view()) << "case " << name;
  }
  for (const std::string_view name :
       {"",      ".",    "..",        ".profile", "ABCDEFGHI", "A.TXTX",        "A.B.C", "A.",
        "A B",   "A+B",  "A*",        "A?",       "A/B",       "A\\B",          "A:B",   "\xc3\xa9",
        "A\x01", "A.B.", "ABCDEFGH.", "A..B",     "A.TX.",     "ABCDEFGH.TXT1", "\x80"}) {
    EXPECT_FALSE(IsDosName(name)) << "case " << name;
    EXPECT_FALSE(ParseDosName(name)) << "case " << name;
  }
}

// The rule as it is written, in the plainest code, for the program's
// quicker forms to be held to.
bool IsDosNameByTheRule(std::string_view name) {
  const std::size_t stop = name.find('.');
  // Without a full stop `stop` is npos, and substr then takes the whole name as the base.
  const std::string_view base = name.substr(0, stop);
  const std::string_view extension = stop == name.npos ? "" : name.substr(stop + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  if (stop != name.npos && extension.empty()) return false;
  const auto allowed = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
  };
  return std::all_of(base.begin(), base.end(), allowed) &&
         std::all_of(extension.begin(), extension.end(), allowed);
}

TEST(DosNamesTest, EveryWayOfLookingAtANameKeepsTheRule) {
  // Short texts of a few characters, full stops among them: the lengths and
  // places of full stops are what the quicker forms take apart.
  std::mt19937 random(83);
  // The full stop stands here twice, so it is drawn 2 times in 9; "+", the space and the byte 0x80
  // make a name invalid wherever they fall.
  constexpr std::string_view kAlphabet = "Aa9~..+ \x80";
  // The longest valid name has 12 characters; going to 14 also yields bases and extensions that
  // are too long.
  std::uniform_int_distribution<std::size_t> length(0, 14);
  std::uniform_int_distribution<std::size_t> letter(0, kAlphabet.size() - 1);
  for (int n = 0; n < 200000; ++n) {
    std::string name(length(random), ' ');
    for (char& c : name) c = kAlphabet[letter(random)];
    const bool valid = IsDosNameByTheRule(name);
    ASSERT_EQ(valid, IsDosName(name)) << "case \"" << name << '"';
    const std::optional<DosNameFields> fields = ParseDosName(name);
    ASSERT_EQ(valid, fields.has_value()) << "case \"" << name << '"';
    if (valid) {
      ASSERT_EQ(name, NameFromFields(*fields).view());
    }
  }
}

TEST(DosNamesTest, RejectsMasksThatDosWouldReject) {
  // "*." passes although "A." is no name: a mask may end in its full stop, which asks for a blank
  // extension.
  for (const std::string_view mask : {"*.*", "*", "A?C.T*", "README", "*."}) {
    EXPECT_TRUE(IsValidMask(mask)) << "case " << mask;
  }
  for (const std::string_view mask : {"", ".*", "*.*.*", "A B", "A+B", "[A]"}) {
    EXPECT_FALSE(IsValidMask(mask)) << "case " << mask;
  }
}

TEST(DosNamesTest, FoldCaseUpperCasesOnlyAsciiLetters) {
  // "{" comes right after "z" in ASCII, so a letter range one too wide would turn it into "[".
  EXPECT_EQ("ABC{.TXT", testing::FoldCase("aBc{.txt").view());
}

}  // namespace
}  // namespace tarvine
