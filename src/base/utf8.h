// SPDX-License-Identifier: MIT
// UTF-8 as the command line and file names carry it: one character at a
// time, where invalid bytes are one "character" each for the caller to deal
// with.
#ifndef TARVINE_BASE_UTF8_H_
#define TARVINE_BASE_UTF8_H_

#include <cstddef>
#include <string_view>

namespace tarvine {

// The length of the valid UTF-8 sequence at the start of `bytes` (no
// overlong form, surrogate or code point past U+10FFFF), or 0.
std::size_t Utf8SequenceLength(std::string_view bytes);

// The code point of `sequence`, a valid sequence of that length.
char32_t Utf8CodePoint(std::string_view sequence);

}  // namespace tarvine

#endif  // TARVINE_BASE_UTF8_H_
