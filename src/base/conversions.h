// SPDX-License-Identifier: MIT
// Conversions between texts and numbers. None of them fails: a text that is
// not a number in the accepted syntax gives 0, and it is for the caller to
// decide what a 0 means.
#ifndef TARVINE_BASE_CONVERSIONS_H_
#define TARVINE_BASE_CONVERSIONS_H_

#include <cstdint>
#include <string_view>

#include "base/text.h"

namespace tarvine {

// The program's real type is a binary float with a 40-bit significand; a
// double holds every such value, and these are its limits.
inline constexpr double kRealMax = 0x1.fffffffffep126;  // about 1.7e38
inline constexpr double kRealMin = 0x1p-128;            // about 2.9e-39

// Leading blanks, an optional sign, then decimal digits within 32 bits, or
// "$" and hexadecimal digits read as a 32-bit two's-complement value (so
// $FFFFFFFF is -1). Nothing may follow. Anything else gives 0.
std::int32_t ParseInteger(std::string_view text);

// Leading blanks, an optional sign, digits with an optional fraction (or a
// fraction alone), and an optional exponent "E" with an integer of -63 to 63
// in ParseInteger's syntax. Values beyond kRealMax are not numbers and give
// 0; values below kRealMin become 0. Zero never carries a sign.
double ParseReal(std::string_view text);

// Whether ParseReal reads `text` as a number, rather than giving 0 for a
// text that is none.
bool IsRealNumber(std::string_view text);

// Decimal, with a "-" when negative and no leading zeros or blanks.
LongText IntegerToText(std::int32_t value);

// A real from 0 to kRealMax as a whole number: its first 12 significant digits,
// rounded half up to a whole number, and from 1e11 on rounded to 11
// significant digits with the rest written as zeros.
LongText RealToText(double value);

}  // namespace tarvine

#endif  // TARVINE_BASE_CONVERSIONS_H_
