// SPDX-License-Identifier: MIT
// Windows names its files and words in UTF-16; the program's layers work in
// UTF-8. Every name and word crosses between the two here.
#ifndef TARVINE_BASE_WINDOWS_TEXT_H_
#define TARVINE_BASE_WINDOWS_TEXT_H_

#include <string>
#include <string_view>

namespace tarvine {

// `utf8` in UTF-16; an invalid sequence becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view utf8);

// `wide` in UTF-8; a lone surrogate becomes U+FFFD, so a name that holds
// one is no 8.3 name, and no name of the program's.
std::string Utf8FromWide(std::wstring_view wide);

}  // namespace tarvine

#endif  // TARVINE_BASE_WINDOWS_TEXT_H_
