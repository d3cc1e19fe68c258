// SPDX-License-Identifier: MIT
#include "base/look_alikes.h"

#include <gtest/gtest.h>

#include <string>

namespace tarvine {
namespace {

// Checks the folding of look-alike characters and the naming of invisible ones, on words spelled
// with escapes so that the characters can be told apart in the source. The folding table covers
// dashes, invisibles and quote marks singly, then mixtures and words that must pass unchanged. The
// naming test then shows that dashes and quote marks, which folding changes, are left alone there.
TEST(LookAlikesTest, FoldsDashesTakesOutInvisiblesAndTakesOffEnclosingQuotes) {
  struct Case {
    // Names the row in a failure message, where the word itself could look the same as its folded
    // form.
    std::string name;
    std::string word;
    std::string folded;
  };
  // In the invalid row, E2 asks for two continuation bytes but "-" follows 80, so the bytes pass
  // one by one. The tag character U+E0041 lies inside the range E0020 to E007F.
  const Case cases[] = {
      {"plain", "--dry-run", "--dry-run"},
      {"a mask", "*.TXT", "*.TXT"},
      {"hyphens", "\u2010\u2010dry-run", "--dry-run"},
      {"non-breaking hyphens", "\u2011\u2011dry\u2011run", "--dry-run"},
      {"figure dashes", "\u2012\u2012dry-run", "--dry-run"},
      {"en dash", "\u2013dry-run", "-dry-run"},
      {"em dash", "\u2014dry-run", "-dry-run"},
      {"horizontal bar", "\u2015\u2015dry-run", "--dry-run"},
      {"minus sign", "\u2212\u2212dry-run", "--dry-run"},
      {"small hyphen-minus", "\uFE63\uFE63dry-run", "--dry-run"},
      {"full-width hyphen-minus", "\uFF0D\uFF0Ddry-run", "--dry-run"},
      {"hyphen bullet", "\u2043\u2043dry-run", "--dry-run"},
      {"soft hyphen before", "\u00AD--dry-run", "--dry-run"},
      {"zero-width space before", "\u200B--dry-run", "--dry-run"},
      {"byte order mark before", "\uFEFF--dry-run", "--dry-run"},
      {"no-break space before", "\u00A0--dry-run", "--dry-run"},
      {"narrow no-break space before", "\u202F--dry-run", "--dry-run"},
      {"an invisible inside", "--dry\u200D-run", "--dry-run"},
      {"a tag character, four bytes", "\U000E0041--undo", "--undo"},
      {"straight double quotes", "\"--dry-run\"", "--dry-run"},
      {"straight single quotes", "'--dry-run'", "--dry-run"},
      {"curly double quotes", "\u201C--dry-run\u201D", "--dry-run"},
      {"curly single quotes", "\u2018--dry-run\u2019", "--dry-run"},
      {"low and high quotes", "\u201E--dry-run\u201C", "--dry-run"},
      {"guillemets", "\u00AB--dry-run\u00BB", "--dry-run"},
      {"a space inside quotes", "\u201C\u00A0\u2013dry-run\u201D", "-dry-run"},
      {"a quote inside stays", "IT'S", "IT'S"},
      {"quotes alone", "\"\"", ""},
      {"invalid bytes stay", "\xE2\x80-\xFF", "\xE2\x80-\xFF"},
      {"other letters stay", "\u00E9t\u00E9", "\u00E9t\u00E9"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.folded, FoldLookAlikes(c.word)) << "case " << c.name;
}

TEST(LookAlikesTest, NamesWhatCannotBeSeen) {
  EXPECT_EQ("<U+200B>--dry-run", WithInvisiblesNamed("\u200B--dry-run"));
  // The code is padded to four digits but not cut to them: A0 becomes 00A0, while E0041 keeps its
  // five.
  EXPECT_EQ("<U+00A0>\u2010\u2010undo<U+E0041>", WithInvisiblesNamed("\u00A0\u2010\u2010undo\U000E0041"));
  EXPECT_EQ("\u201C--dry-run\u201D", WithInvisiblesNamed("\u201C--dry-run\u201D"));
}

}  // namespace
}  // namespace tarvine
