// SPDX-License-Identifier: MIT
// The display kind and the text cursor. The run hides the cursor from
// start-up to its end, and every end puts back the normal cursor shape of
// the display kind.
#ifndef TARVINE_SCREENS_DISPLAY_H_
#define TARVINE_SCREENS_DISPLAY_H_

#include <cstdint>

#include "core/program.h"

namespace tarvine {

inline constexpr std::uint8_t kNormalCursor = 0;
inline constexpr std::uint8_t kBlockCursor = 1;

// Monochrome ("M") exactly when the video mode is 7, colour ("C") otherwise.
void DetectDisplay(Program& p);
void HideCursor(Program& p);
// Style kNormalCursor or kBlockCursor, in the shape of the display kind.
void SetCursorStyle(Program& p, std::uint8_t style);
// Gives back what every end of the run restores: the text attribute of the
// start and the cursor style.
void RestoreConsole(Program& p);

}  // namespace tarvine

#endif  // TARVINE_SCREENS_DISPLAY_H_
