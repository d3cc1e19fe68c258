// SPDX-License-Identifier: MIT
// The progress screen of a run, and every routine that draws on it: the
// count of names read on row 2; the sort's spinner and then the notice of
// the validation on row 3; the count of entries the renaming pass has
// handled on row 4 and of the renames refused on row 5; the banner under
// them. Each count stands behind a label of 16 characters.
#ifndef TARVINE_SCREENS_PROGRESS_SCREEN_H_
#define TARVINE_SCREENS_PROGRESS_SCREEN_H_

#include <cstddef>

#include "program/program.h"

namespace tarvine {

// The labels of the reading and renaming rows, and the banner.
void PrepareProgressScreen(Program& p);
// FileCount behind the reading label.
void ShowReadCount(Program& p);
void ShowSortingLabel(Program& p);
// The spinner's character for partition `turn`, counted from 0.
void TurnSortSpinner(Program& p, std::size_t turn);
// The blinking notice over the sorting label and the spinner.
void ShowValidating(Program& p);
// Blanks the row of the notice once the validation has passed.
void ClearValidating(Program& p);
// NameIndex behind the renaming label.
void ShowRenamedCount(Program& p);
// RefusedCount, with the label that only a refusal brings.
void ShowRefusedCount(Program& p);
// Where every end of the progress screen leaves the console: the cursor at
// column 1 of the banner's lower edge, the attribute and the cursor shape
// of the start given back.
void LeaveProgressScreen(Program& p);

}  // namespace tarvine

#endif  // TARVINE_SCREENS_PROGRESS_SCREEN_H_
