// SPDX-License-Identifier: MIT
#include "rename/split_name.h"

#include <gtest/gtest.h>

namespace tarvine {
namespace {

TEST(SplitNameTest, SplitsAtTheFirstFullStop) {
  struct Case {
    std::string_view name;
    std::string_view base;
    std::string_view extension;
  };
  // Later stops stay in the extension, as A.B.C shows. In the last case the base loses IJ, and
  // .TEXT loses its final T because the stop takes one of the 4 places.
  const Case cases[] = {
      {"REPORT.TXT", "REPORT", ".TXT"},
      {"README", "README", ""},
      {".", "", "."},
      {"..", "", ".."},
      {"A.B.C", "A", ".B.C"},
      {"ABCDEFGHIJ.TEXT", "ABCDEFGH", ".TEX"},
  };
  for (const Case& c : cases) {
    const NameParts parts = SplitName(c.name);
    EXPECT_EQ(c.base, parts.base.view()) << "case " << c.name;
    EXPECT_EQ(c.extension, parts.extension.view()) << "case " << c.name;
  }
}

}  // namespace
}  // namespace tarvine
