// SPDX-License-Identifier: MIT
#include "platform/video_mode.h"

#include <cstdlib>

#include "platform/platform.h"

namespace tarvine {

// Picks the video mode from whether NO_COLOR holds any text, whatever it says: even "0" gives
// monochrome.
std::uint8_t VideoModeFromEnvironment() {
  const char* no_colour = std::getenv("NO_COLOR");
  return (no_colour != nullptr && *no_colour != '\0') ? kMonochromeVideoMode : kColourVideoMode;
}

}  // namespace tarvine
