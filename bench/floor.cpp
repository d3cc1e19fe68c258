// SPDX-License-Identifier: MIT
// The least a renamer must do, against which the benchmark measures the
// program. "floor rename SUFFIX" reads the current directory and renames
// every entry whose name ends in SUFFIX to "X" + its name, in ascending order
// of the names (the order the program must keep), never replacing anything.
// "floor read" only reads the directory: the floor of a run that reads it
// whole and then renames nothing.
#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::string> ReadNames(std::string_view suffix) {
  std::vector<std::string> names;
  DIR* directory = opendir(".");
  if (directory == nullptr) return names;
  while (const dirent* entry = readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != ".." && name.ends_with(suffix)) names.emplace_back(name);
  }
  closedir(directory);
  return names;
}

int RenameAll(std::string_view suffix) {
  std::vector<std::string> names = ReadNames(suffix);
  std::sort(names.begin(), names.end());
  int failures = 0;
  for (const std::string& name : names) {
    const std::string new_name = "X" + name;
    if (renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, new_name.c_str(), RENAME_NOREPLACE) != 0) {
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view command = argc > 1 ? argv[1] : "";
  if (command == "rename" && argc == 3) return RenameAll(argv[2]);
  if (command == "read" && argc == 2) return ReadNames("").empty() ? 1 : 0;
  return 2;
}
