// SPDX-License-Identifier: MIT
// The display kind and the text cursor. The run hides the cursor from
// start-up to its end, and every end puts back the normal cursor shape of
// the display kind.
#ifndef TARVINE_SCREENS_DISPLAY_H_
#define TARVINE_SCREENS_DISPLAY_H_

#include "program/program.h"

namespace tarvine {

// A monochrome display exactly when the video mode is 7, a colour one
// otherwise.
void DetectDisplay(Program& p);
void HideCursor(Program& p);
// Gives back what every end of the run restores: the text attribute of the
// start and the normal cursor of the display kind.
void RestoreConsole(Program& p);

}  // namespace tarvine

#endif  // TARVINE_SCREENS_DISPLAY_H_
