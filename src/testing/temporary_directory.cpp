// SPDX-License-Identifier: MIT
#include "testing/temporary_directory.h"

#include <fstream>
#include <iterator>

namespace tarvine::testing {

namespace fs = std::filesystem;

TemporaryDirectoryTest::TemporaryDirectoryTest() {
  root_ = NewTemporaryFolder();
  previous_ = fs::current_path();
  // One level down, so that what a test puts beside the directory (in "..")
  // is its own too, whatever runs alongside.
  fs::create_directory(root_ / "directory");
  fs::current_path(root_ / "directory");
}

TemporaryDirectoryTest::~TemporaryDirectoryTest() {
  fs::current_path(previous_);
  fs::remove_all(root_);
}

void TemporaryDirectoryTest::MakeFile(const std::string& name, const std::string& content) {
  std::ofstream(name) << content;
}

std::string TemporaryDirectoryTest::Content(const std::string& name) {
  std::ifstream in(name);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> TemporaryDirectoryTest::Listing() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace tarvine::testing
