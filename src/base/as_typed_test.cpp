// SPDX-License-Identifier: MIT
#include "base/as_typed.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvine {
namespace {

TEST(AsTypedTest, ShowsValidUtf8AsItIsAndEscapesEverythingElse) {
  struct Case {
    std::string bytes;
    std::string shown;
  };
  // Some literals are split because a \x escape takes every hexadecimal digit that follows:
  // unsplit, \xa9 would swallow the DA of DATA. In a rejected sequence the loop starts again one
  // byte further on, so the surrogate ED A0 80 comes out as three escapes, while in E9 74 E9 the t
  // between two bad bytes stays readable.
  const Case cases[] = {
      {"DATA.TXT", "DATA.TXT"},
      {"\xc3\xa9" "DATA.TXT", "\xc3\xa9" "DATA.TXT"},             // é
      {"\xe2\x80\x93" "dry-run", "\xe2\x80\x93" "dry-run"},       // an en dash
      {"\xf0\x9f\x93\xb7", "\xf0\x9f\x93\xb7"},                   // a camera
      {"x\x1b[2J", "x\\x1b[2J"},
      {"tab\there\n", "tab\\x09here\\x0a"},
      {"\x7f", "\\x7f"},
      {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},                          // the C1 CSI
      {"\xe9t\xe9", "\\xe9t\\xe9"},                               // Latin-1
      {"\xc0\xaf", "\\xc0\\xaf"},                                 // overlong /
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                        // a surrogate
      {"\xe2\x80", "\\xe2\\x80"},                                 // cut short
      {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},               // past U+10FFFF
      {"back\\slash", "back\\slash"},
  };
  // The label is the expected text, which holds no raw control bytes.
  for (const Case& c : cases) EXPECT_EQ(c.shown, AsTyped(c.bytes)) << "case " << c.shown;
}

}  // namespace
}  // namespace tarvine
