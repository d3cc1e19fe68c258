// SPDX-License-Identifier: MIT
// The boxed banner under the progress screen and at the foot of every help
// and error screen: four rows, columns 18 to 63.
#ifndef TARVINE_SCREENS_BANNER_H_
#define TARVINE_SCREENS_BANNER_H_

#include "program/program.h"

namespace tarvine {

// Draws the banner with its top border on `row` and leaves the cursor at
// column 1 of the row below it.
void DrawBanner(Program& p, int row);

}  // namespace tarvine

#endif  // TARVINE_SCREENS_BANNER_H_
