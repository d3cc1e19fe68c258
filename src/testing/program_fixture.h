// SPDX-License-Identifier: MIT
// A Program on a fake platform, for tests of single routines.
#ifndef TARVINE_TESTING_PROGRAM_FIXTURE_H_
#define TARVINE_TESTING_PROGRAM_FIXTURE_H_

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program/halt.h"
#include "program/program.h"
#include "testing/fake_platform.h"

namespace tarvine::testing {

class ProgramTest : public ::testing::Test {
 protected:
  explicit ProgramTest(std::vector<std::string> entries = {},
                       const std::vector<std::string>& words = {})
      : platform_(std::move(entries)), p_(platform_, words) {
    p_.ColourDisplay = true;
  }

  // Runs a routine that ends the run, and returns how it ended.
  template <typename Routine>
  RunResult EndOf(Routine&& routine) {
    try {
      routine();
    } catch (const ProgramEnd& end) {
      return end.result;
    }
    ADD_FAILURE() << "the routine returned instead of ending the run";
    return {};
  }

  Console& console() { return platform_.console(); }

  // Entries 1 to FileCount of the name table.
  std::vector<std::string> Table() const {
    std::vector<std::string> names;
    for (int n = 1; n <= p_.FileCount; ++n) names.emplace_back(p_.NameTable[n].view());
    return names;
  }

  FakePlatform platform_;
  Program p_;
};

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_PROGRAM_FIXTURE_H_
