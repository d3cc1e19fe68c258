// SPDX-License-Identifier: MIT
#include "screens/help_screen.h"

#include "screens/coloured_text.h"

namespace tarvine {

// Writes the page from top to bottom on fixed rows, then hands over to ShowOptionsAndExit, which
// ends the run; a statement after that call would not be reached.
void ShowHelp(Program& p, FaultyField fault) {
  p.console.ClearScreen();
  WriteCentredLine(p, 1, kLightGreen, "Help Screen!");

  // The pieces of this line follow one another from the cursor, so only the first is placed. After
  // 9, 8, 4 and 4 characters the first bracket stands at column 39.
  p.console.GoTo(14, 3);
  WriteColour(p, kWhite, "Example: ");
  WriteColour(p, kYellow, "Tarvine ");
  WriteColour(p, kLightMagenta, "*.* ");
  WriteColour(p, kYellow, "AN- ");
  WriteHighlighted(p, "[FRONT,INSERT,END,NEW] [3]", 0);

  WriteCentredLine(p, 5, kYellow,
                   "AN- is example of whatever is to be added to each *.* file name");
  WriteCentredLine(p, 7, kYellow, "*.* is example of whichever file name(s) to be renamed");
  WriteCentredLine(p, 9, kYellow, "FRONT would place AN- in front of each *.* file name");
  WriteCentredLine(p, 11, kYellow, "INSERT would place AN- in position 3 of each *.* file name");
  WriteCentredHighlighted(p, 12, "(4th parameter is the insert position)");
  WriteCentredLine(p, 14, kYellow, "END would place AN- at the end of each *.* file name");
  WriteCentredLine(p, 16, kYellow, "NEW would give all *.* files new names starting at AN-00003.*");
  WriteCentredHighlighted(p, 17, "(4th parameter is the starting number padded to 8 characters)");

  // These two faults concern what the mask matched, not how the command line was written, so they
  // get their own exit code.
  const bool nothing_to_rename =
      fault == FaultyField::kMaskNotFound || fault == FaultyField::kTooManyNames;
  ShowOptionsAndExit(p, fault, 19, 20, false,
                     nothing_to_rename ? ExitCode::kNothingToRename : ExitCode::kBadCommandLine);
}

}  // namespace tarvine
