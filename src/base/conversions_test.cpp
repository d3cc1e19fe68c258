// SPDX-License-Identifier: MIT
#include "base/conversions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace tarvine {
namespace {

// The tests here drive the conversions from tables: each row pairs an input with the expected
// result, and the failing row is named in the message. The parsing table sends one text through
// both ParseInteger and ParseReal, so a row also shows where the two syntaxes part. Separate tests
// check the sign of zero and the whole-number writer at its largest input, which the tables do not
// cover.
struct ParseCase {
  std::string_view text;
  std::int32_t integer;
  double real;
};

TEST(ConversionsTest, ParsesNumbersAsDocumented) {
  // A text may be a number for one parser and not for the other, which then expects 0. "$A" is 10
  // as an integer but no real, although "1E$A" is 1e10 because the exponent takes the integer
  // syntax. The 32-bit limit goes by value and not by digit count: "$000000001" has nine digits
  // and gives 1, while "$100000000" gives 0.
  const ParseCase cases[] = {
      {"3", 3, 3},
      {"+3", 3, 3},
      {"0003", 3, 3},
      {"-3", -3, -3},
      {"  3", 3, 3},
      {"3 ", 0, 0},
      {"-0", 0, 0},
      {"$A", 10, 0},
      {"$a", 10, 0},
      {"-$A", -10, 0},
      {"$FFFFFFFF", -1, 0},
      {"$000000001", 1, 0},
      {"$100000000", 0, 0},
      {"$80000000", INT32_MIN, 0},
      {"3X", 0, 0},
      {"3.0", 0, 3},
      {"2.5", 0, 2.5},
      {".5", 0, 0.5},
      {"5.", 0, 5},
      {".", 0, 0},
      {"1E3", 0, 1000},
      {"1e3", 0, 1000},
      {"1E+3", 0, 1000},
      {"1E-2", 0, 0.01},
      {"1E$A", 0, 1e10},
      {"1E", 0, 0},
      {"1E+", 0, 0},
      {"1E38", 0, 1e38},
      {"1E63", 0, 0},
      {"1E-63", 0, 0},
      {"1E64", 0, 0},
      {"1E-64", 0, 0},
      {"2E38", 0, 0},
      {"1.7E38", 0, 1.7e38},
      {"1E-60", 0, 0},
      {"3E-39", 0, 3e-39},
      {"2147483647", 2147483647, 2147483647},
      {"2147483648", 0, 2147483648.0},
      {"-2147483648", INT32_MIN, -2147483648.0},
      {"-2147483649", 0, -2147483649.0},
      {"99999999999", 0, 99999999999.0},
      {"-", 0, 0},
      {"$", 0, 0},
      {"+-3", 0, 0},
      {"ABC", 0, 0},
      {"", 0, 0},
  };
  for (const ParseCase& c : cases) {
    EXPECT_EQ(c.integer, ParseInteger(c.text)) << "case \"" << c.text << "\"";
    // The comparison allows a few units in the last place and takes -0.0 as equal to 0.0, so the
    // sign of a zero needs its own test below.
    EXPECT_DOUBLE_EQ(c.real, ParseReal(c.text)) << "case \"" << c.text << "\"";
  }
}

TEST(ConversionsTest, ZeroFromParseRealHasNoSign) {
  // The texts reach zero by different ways: a written zero, a value too small to hold, and a text
  // that is no number.
  for (const std::string_view text : {"-0", "-0.0", "-1E-60", "-X"}) {
    EXPECT_FALSE(std::signbit(ParseReal(text))) << "case \"" << text << "\"";
  }
}

TEST(ConversionsTest, WritesIntegersInPlainDecimal) {
  struct Case {
    std::int32_t value;
    std::string_view text;
  };
  // INT32_MIN matters because its magnitude, 2147483648, does not fit in 32 signed bits, so plain
  // negation would overflow.
  for (const Case& c : {Case{0, "0"}, Case{7, "7"}, Case{1000, "1000"}, Case{9999999, "9999999"},
                        Case{-17, "-17"}, Case{INT32_MIN, "-2147483648"}}) {
    EXPECT_EQ(c.text, IntegerToText(c.value).view()) << "case " << c.value;
  }
}

TEST(ConversionsTest, WritesRealsAsRoundedWholeNumbers) {
  struct Case {
    double value;
    std::string_view text;
  };
  // 2.5 giving 3 tells half-up from half-to-even rounding. 0.49999999999999994 plus 0.5 is 1.0 in
  // double arithmetic, so adding a half and cutting would fail that row.
  const Case cases[] = {
      {0, "0"},
      {0.4, "0"},
      {0.49999999999999994, "0"},
      {0.5, "1"},
      {2.5, "3"},
      {3.5, "4"},
      {9.5, "10"},
      {7, "7"},
      {1000, "1000"},
      {9999999, "9999999"},
      // Only 12 significant digits count: the 13th cannot round up.
      {12345678901.4999, "12345678901"},
      {99999999999.5, "100000000000"},
      {123456789016, "123456789020"},
      {123456789014, "123456789010"},
      {999999999999, "1000000000000"},
      {1e30, "1000000000000000000000000000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.text, RealToText(c.value).view()) << "case " << c.value;
  }
}

TEST(ConversionsTest, TheLargestRealIsWrittenInFull) {
  const LongText text = RealToText(kRealMax);
  // The value is about 1.7014118346e38, which is 39 digits: 11 significant ones and 28 zeros.
  EXPECT_EQ(39u, text.length());
  EXPECT_EQ("17014118346", text.view().substr(0, 11));
  EXPECT_EQ(std::string(28, '0'), text.view().substr(11));
}

}  // namespace
}  // namespace tarvine
