// SPDX-License-Identifier: MIT
// Filling the name table from the current directory.
#ifndef TARVINE_FILES_SCAN_H_
#define TARVINE_FILES_SCAN_H_

#include "program/program.h"

namespace tarvine {

// Stores every entry that matches FileMask, in directory order, counting
// them on row 2. Ends the run through the help screen when nothing matches
// (or the mask is one the search rejects) or when more entries match than
// the table holds. A search that cannot read the directory ends the run in
// the search call itself.
void ScanFiles(Program& p);

}  // namespace tarvine

#endif  // TARVINE_FILES_SCAN_H_
