// SPDX-License-Identifier: MIT
// A fixture for tests on real files: each test works in a fresh temporary
// directory as its current one, removed afterwards.
#ifndef TARVINE_TESTING_TEMPORARY_DIRECTORY_H_
#define TARVINE_TESTING_TEMPORARY_DIRECTORY_H_

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace tarvine::testing {

// A new folder in the system's temporary folder that no one else has.
std::filesystem::path NewTemporaryFolder();

class TemporaryDirectoryTest : public ::testing::Test {
 protected:
  TemporaryDirectoryTest();
  ~TemporaryDirectoryTest() override;

  static void MakeFile(const std::string& name, const std::string& content = "");
  static std::string Content(const std::string& name);
  // The names in the current directory.
  static std::set<std::string> Listing();

 private:
  std::filesystem::path root_;
  std::filesystem::path previous_;
};

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_TEMPORARY_DIRECTORY_H_
