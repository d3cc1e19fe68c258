// SPDX-License-Identifier: MIT
// The colour numbers the screens use: 0-15 are the text colours, and a
// colour of 16 or more shows (colour & 15) blinking.
#ifndef TARVINE_SCREENS_COLOURS_H_
#define TARVINE_SCREENS_COLOURS_H_

#include <cstdint>

namespace tarvine {

using Colour = std::uint8_t;

inline constexpr Colour kRed = 4;
inline constexpr Colour kLightGreen = 10;
inline constexpr Colour kLightCyan = 11;
inline constexpr Colour kLightRed = 12;
inline constexpr Colour kLightMagenta = 13;
inline constexpr Colour kYellow = 14;
inline constexpr Colour kWhite = 15;

constexpr Colour Blinking(Colour colour) { return static_cast<Colour>(colour | 0x80); }

}  // namespace tarvine

#endif  // TARVINE_SCREENS_COLOURS_H_
