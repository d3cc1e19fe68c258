// SPDX-License-Identifier: MIT
// main on Windows: the words as the C runtime splits the command line, each
// from UTF-16 to the UTF-8 the command reads.
#include <windows.h>

#include <string>
#include <vector>

#include "command_main.h"

// The C runtime leaves a mask as typed: expanded, `*.TXT` would become the
// names of the matching files before the command saw it. MinGW-w64 expands
// none unless told; defined here, no runtime default or object linked in
// can tell it to.
extern "C" {
int _dowildcard = 0;
}

namespace {

// An unpaired surrogate, which no name holds, becomes U+FFFD.
std::string Utf8Of(const wchar_t* word) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, word, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string out(static_cast<std::size_t>(size - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, word, -1, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(Utf8Of(argv[i]));
  return tarvine::CommandMain(words);
}
