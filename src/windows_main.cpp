// SPDX-License-Identifier: MIT
// main on Windows: the words as the C runtime splits the command line, each
// from UTF-16 to the UTF-8 the command reads.
#include <string>
#include <vector>

#include "base/windows_text.h"
#include "command_main.h"

// The C runtime leaves a mask as typed: expanded, `*.TXT` would become the
// names of the matching files before the command saw it. MinGW-w64 expands
// none unless told; defined here, no runtime default or object linked in
// can tell it to.
extern "C" {
int _dowildcard = 0;
}

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(tarvine::Utf8FromWide(argv[i]));
  return tarvine::CommandMain(words);
}
