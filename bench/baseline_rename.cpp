// SPDX-License-Identifier: MIT
// The least a renamer must do: read the current directory and rename every
// entry to "X" + its name without replacing anything. The benchmark measures
// the program against this. With --sorted it renames in ascending order of
// the names, as the program must, to tell the cost of that order apart.
#include <dirent.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
  std::vector<std::string> names;
  DIR* directory = opendir(".");
  if (directory == nullptr) return 1;
  while (const dirent* entry = readdir(directory)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(directory);
  if (argc > 1 && std::string_view(argv[1]) == "--sorted") std::sort(names.begin(), names.end());
  int failures = 0;
  for (const std::string& name : names) {
    const std::string new_name = "X" + name;
    if (renameat2(AT_FDCWD, name.c_str(), AT_FDCWD, new_name.c_str(), RENAME_NOREPLACE) != 0) {
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}
