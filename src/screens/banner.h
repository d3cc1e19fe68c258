// SPDX-License-Identifier: MIT
// The boxed banner under the progress screen and at the foot of every help
// and error screen: four rows, columns 18 to 63.
#ifndef TARVINE_SCREENS_BANNER_H_
#define TARVINE_SCREENS_BANNER_H_

#include "core/program.h"

namespace tarvine {

// The progress screen's banner stands on rows 6 to 9.
inline constexpr int kProgressBannerRow = 6;

// Draws the banner with its top border on `row` and leaves the cursor at
// column 1 of the row below it.
void DrawBanner(Program& p, int row);

// Where every end of the progress screen leaves the console: the cursor at
// column 1 of the banner's lower edge, the attribute and cursor shape of
// the start given back.
void LeaveProgressScreen(Program& p);

}  // namespace tarvine

#endif  // TARVINE_SCREENS_BANNER_H_
