// SPDX-License-Identifier: MIT
#include <stdlib.h>

#include "testing/temporary_directory.h"

namespace tarvine::testing {

// mkdtemp writes the name it chose over the six X's, so the pattern must be a writable string.
std::filesystem::path NewTemporaryFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvine-XXXXXX").string();
  return mkdtemp(pattern.data());
}

}  // namespace tarvine::testing
