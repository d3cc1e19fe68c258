// SPDX-License-Identifier: MIT
// The program's calls of the DOS directory search, and the checks that end
// the run when a signal has asked for it or the directory cannot be read. A
// search call is checked as soon as it returns; the renaming pass checks for
// a signal once a rename's result is on the screen, so no rename is ever cut
// in half and the counts show every one that was made.
#ifndef TARVINE_PROGRAM_DOS_CALLS_H_
#define TARVINE_PROGRAM_DOS_CALLS_H_

#include <string_view>
#include <vector>

#include "program/program.h"

namespace tarvine {

// Each returns what the search reports, and ends the run (exit code 6, the
// progress screen left as it stands) if the search failed for any reason
// but the end of the directory or, for FindFirst, a mask it rejects.
[[nodiscard]] DosError FindFirst(Program& p, std::string_view mask, SearchRecord& record);
[[nodiscard]] DosError FindNext(Program& p, SearchRecord& record);

// Hands the platform every rename the run will ask for, and ends the run
// (exit code 6) if the directory could not be read for them.
void BeforeRenames(Program& p, const std::vector<AcceptedRename>& renames);

// When a signal has asked the run to end, ends the run by that signal.
void EndIfSignalled(Program& p);

}  // namespace tarvine

#endif  // TARVINE_PROGRAM_DOS_CALLS_H_
