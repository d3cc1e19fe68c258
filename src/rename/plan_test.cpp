// SPDX-License-Identifier: MIT
#include "rename/plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/driver.h"
#include "program/halt.h"
#include "testing/fake_platform.h"

namespace tarvine {
namespace {

// Plans the names as the command does: on the state a whole run on the fake
// platform ended with, so the test needs nothing of how the run fills it.
// Each planned name as "OLD -> NEW (length)".
std::vector<std::string> PlanAfterRun(const std::vector<std::string>& entries,
                                      const std::vector<std::string>& words, int& exit_code) {
  testing::FakePlatform platform(entries);
  ProgramRun run(platform, words);
  exit_code = run.ToTheEnd().exit_code;
  std::vector<std::string> planned;
  for (const PlannedName& name : PlanNewNames(run.program())) {
    planned.push_back(name.old_name + " -> " + name.new_name + " (" +
                      std::to_string(name.base_length) + ")");
  }
  run.Finish();
  return planned;
}

// In every case the run stops at a name too long, yet the plan lists all entries. The entries are
// given out of order, so the sorted table shows too.
TEST(PlanTest, EveryEntryGetsItsUncutNewNameInSortedOrderPastTheFirstTooLong) {
  struct Case {
    std::string name;
    std::vector<std::string> entries;
    std::vector<std::string> words;
    std::vector<std::string> planned;
  };
  // INSERT at 3 puts the text before the third character: ABCDEFGH becomes AB-CDEFGH, 9
  // characters, while A has no third character and gets the text at its end. NEW passes 9999 and
  // then stops at ABCD10000, so a plan that did not start its pass afresh would not begin at 9999.
  const Case cases[] = {
      {"FRONT",
       {"LONGNAME.TXT", "B", "A.TXT", "SEVEN77.TXT"},
       {"*.*", "x-", "FRONT"},
       {"A.TXT -> X-A.TXT (3)", "B -> X-B (3)", "LONGNAME.TXT -> X-LONGNAME.TXT (10)",
        "SEVEN77.TXT -> X-SEVEN77.TXT (9)"}},
      {"INSERT, and a base name shorter than the position",
       {"ABCDEFGH.TXT", "A.TXT"},
       {"*.TXT", "-", "INSERT", "3"},
       {"A.TXT -> A-.TXT (2)", "ABCDEFGH.TXT -> AB-CDEFGH.TXT (9)"}},
      {"END, without an extension",
       {"README", "READ"},
       {"*", "12345", "END"},
       {"READ -> READ12345 (9)", "README -> README12345 (11)"}},
      {"NEW, its number from the start number again",
       {"C.DOC", "A.DOC", "B.DOC"},
       {"*.DOC", "ABCD", "NEW", "9999"},
       {"A.DOC -> ABCD9999.DOC (8)", "B.DOC -> ABCD10000.DOC (9)", "C.DOC -> ABCD10001.DOC (9)"}},
  };
  for (const Case& c : cases) {
    int exit_code = -1;
    EXPECT_EQ(c.planned, PlanAfterRun(c.entries, c.words, exit_code)) << "case " << c.name;
    // Shows that the run did end on an over-long name, without which the case would prove nothing
    // about going past one.
    EXPECT_EQ(static_cast<int>(ExitCode::kNameTooLong), exit_code) << "case " << c.name;
  }
}

}  // namespace
}  // namespace tarvine
