// SPDX-License-Identifier: MIT
// The video mode a run shows its screens in, on every system.
#ifndef TARVINE_PLATFORM_VIDEO_MODE_H_
#define TARVINE_PLATFORM_VIDEO_MODE_H_

#include <cstdint>

namespace tarvine {

// Monochrome when NO_COLOR is set and not empty, as the convention goes;
// colour otherwise.
std::uint8_t VideoModeFromEnvironment();

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_VIDEO_MODE_H_
