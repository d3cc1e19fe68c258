// SPDX-License-Identifier: MIT
#include "base/text.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvine {
namespace {

// Exercises the bounded texts at the edges of their capacity: construction, appending, copying,
// inserting, ordering and equality. Several checks run at more than one capacity, since the
// capacity is a template parameter and each value is a type of its own. Inputs holding a character
// 0 are given as a string_view with an explicit length, because a plain literal would end at that
// character.
TEST(TextTest, AssignmentKeepsTheFirstCapacityCharacters) {
  const Text<12> name = std::string_view("ABCDEFGHIJKLM");
  EXPECT_EQ("ABCDEFGHIJKL", name.view());
  const Text<8> shorter = name;
  EXPECT_EQ("ABCDEFGH", shorter.view());
  // Short texts copy in overlapping moves that depend on the length.
  constexpr std::string_view kLetters = "ABCDEFGHIJKLMNOPQ";
  // Lengths 0 to 17 fall below, at and above both capacities, 12 and 16.
  for (std::size_t length = 0; length <= kLetters.size(); ++length) {
    const std::string_view text = kLetters.substr(0, length);
    EXPECT_EQ(text.substr(0, 12), Text<12>(text).view()) << "case length " << length;
    EXPECT_EQ(text.substr(0, 16), Text<16>(text).view()) << "case length " << length;
    // Building the text in two halves must give the same as building it at once. At length 17 the
    // first half is 8 characters, and the append has room for 4 of the remaining 9.
    Text<12> appended = text.substr(0, length / 2);
    appended.Append(text.substr(length / 2));
    EXPECT_EQ(Text<12>(text), appended) << "case length " << length;
  }
}

TEST(TextTest, ConcatenationStopsAt255Characters) {
  const LongText first = std::string(200, 'a');
  const LongText second = std::string(200, 'b');
  const LongText joined = first + second;
  // The second text fills the 55 places that the first leaves free.
  EXPECT_EQ(std::string(200, 'a') + std::string(55, 'b'), joined.view());
}

TEST(TextTest, AppendIsConcatenationCutToCapacity) {
  Text<8> text = std::string_view("ABCDEF");
  text.Append("XYZ");
  EXPECT_EQ("ABCDEFXY", text.view());
}

TEST(TextTest, TextCopyBringsPositionsAndCountsToTheEnds) {
  struct Case {
    int index;
    int count;
    std::string_view expected;
  };
  // An index below 1 is raised without shortening the count, so index -7 with count 3 gives all of
  // "ABC". Index 4 is the first position past the end and gives the empty text.
  for (const Case& c : {Case{0, 2, "AB"}, Case{2, 10, "BC"}, Case{4, 1, ""}, Case{1, -1, ""},
                        Case{-7, 3, "ABC"}, Case{3, 1, "C"}}) {
    EXPECT_EQ(c.expected, TextCopy("ABC", c.index, c.count).view())
        << "case index " << c.index << " count " << c.count;
  }
}

TEST(TextTest, TextInsertBringsThePositionToTheEnds) {
  struct Case {
    int position;
    std::string_view expected;
  };
  // Position 4, one past the last character, is the last that can be told apart; 9 is brought back
  // to it and appends as well.
  for (const Case& c : {Case{1, "XABC"}, Case{2, "AXBC"}, Case{4, "ABCX"}, Case{9, "ABCX"},
                        Case{0, "XABC"}, Case{-5, "XABC"}}) {
    Text<12> target = std::string_view("ABC");
    TextInsert("X", target, c.position);
    EXPECT_EQ(c.expected, target.view()) << "case position " << c.position;
  }
}

TEST(TextTest, TextInsertCutsToTheTargetsCapacity) {
  Text<8> target = std::string_view("ABCDEFGH");
  TextInsert("XYZ", target, 3);
  // The split falls after "AB", giving "ABXYZCDEFGH" with 11 characters, of which the first 8
  // stay. The inserted text pushes out the old end.
  EXPECT_EQ("ABXYZCDE", target.view());
}

// Checks one pair both ways round, and a text against an equal one built separately, so that `<`
// and `<=>` must agree.
template <std::size_t Capacity>
void ExpectOrdered(std::string_view less, std::string_view greater) {
  // A cut text could lose the very difference under test: at capacity 8, "ABCDEFGH.A" and
  // "ABCDEFGH.B" would become equal. Just the greater text is measured, so a new pair with a
  // longer lesser text must itself make sure that this one fits.
  if (greater.size() > Capacity) return;
  const Text<Capacity> a = less;
  const Text<Capacity> b = greater;
  EXPECT_LT(a, b) << "case " << less << " < " << greater << " in a text of " << Capacity;
  EXPECT_FALSE(b < a) << "case " << less << " < " << greater << " in a text of " << Capacity;
  EXPECT_EQ(std::strong_ordering::equal, a <=> Text<Capacity>(less)) << "case " << less;
}

TEST(TextTest, OrderingComparesUnsignedBytesAndShorterFirst) {
  struct Case {
    std::string_view less;
    std::string_view greater;
  };
  // Byte by byte as unsigned, at every capacity: a character 0 must not
  // pass for the end of a text, nor a byte above 127 for a negative one.
  for (const Case& c :
       {Case{"A.TXT", "A1.TXT"}, Case{"AB", "ABC"}, Case{"Z", "a"}, Case{"z", "\x82"},
        Case{"", "A"}, Case{"ABCDEFG", "ABCDEFGH"}, Case{"ABCDEFGH", "ABCDEFGH.T"},
        Case{"ABCDEFGH.TX", "ABCDEFGH.TXT"}, Case{"ABCDEFGH.A", "ABCDEFGH.B"},
        Case{"ABCDEFG\x82", "ABCDEFH"}, Case{"A", std::string_view("A\0", 2)},
        Case{std::string_view("A\0", 2), std::string_view("A\0B", 3)}}) {
    ExpectOrdered<kLongTextCapacity>(c.less, c.greater);
    ExpectOrdered<12>(c.less, c.greater);
    // The three pairs whose greater text has more than 8 characters are skipped at this capacity.
    ExpectOrdered<8>(c.less, c.greater);
  }
}

TEST(TextTest, EqualityIsExact) {
  // The two sides have different capacities, which play no part in equality: the characters in use
  // are compared.
  EXPECT_EQ(Text<8>(std::string_view("FRONT")), LongText(std::string_view("FRONT")));
  EXPECT_FALSE(Text<8>(std::string_view("front")) == "FRONT");
  EXPECT_FALSE(Text<8>(std::string_view("FRONTS")) == "FRONT");
  // Equal only with the same length: a character 0 is no end of a text.
  using Name = Text<12>;
  EXPECT_EQ(Name("ABCDEFGH.TXT"), Name(std::string_view("ABCDEFGH.TXT")));
  EXPECT_FALSE(Name("ABCDEFGH.TXT") == Name("ABCDEFGH.TXt"));
  EXPECT_FALSE(Name("A.TXT") == Name("A.TX"));
  // The unused places of a text hold zeros, so both arrays here have the same bytes and the length
  // alone tells the texts apart.
  EXPECT_FALSE(Name("A") == Name(std::string_view("A\0", 2)));
}

TEST(TextTest, UpperCharChangesOnlyAsciiLetters) {
  EXPECT_EQ('A', UpperChar('a'));
  EXPECT_EQ('Z', UpperChar('z'));
  EXPECT_EQ('-', UpperChar('-'));
  EXPECT_EQ('@', UpperChar('@'));
  EXPECT_EQ('{', UpperChar('{'));        // just past z
  EXPECT_EQ('\x82', UpperChar('\x82'));  // é stays
  EXPECT_EQ("ABC-{\x82", UpperCased("aBc-{\x82").view());
  // Both sides are upper-cased for the comparison, so it does not matter which of them has the
  // small letters.
  EXPECT_TRUE(EqualIgnoringCase("xa.txt", "XA.TXT"));
  EXPECT_FALSE(EqualIgnoringCase("XA.TXT", "XA.TX"));
  EXPECT_FALSE(EqualIgnoringCase("\x82", "\x90"));  // é and É are other names
  EXPECT_FALSE(EqualIgnoringCase("[", "{"));        // 32 apart, but no letters
}

}  // namespace
}  // namespace tarvine
