// SPDX-License-Identifier: MIT
// Sorting the name table in place into ascending order of unsigned bytes,
// which is the order of validation, renaming and numbering.
#ifndef TARVINE_FILES_SORT_H_
#define TARVINE_FILES_SORT_H_

#include "program/program.h"

namespace tarvine {

// A quicksort without recursion over entries 1 to FileCount, turning the
// progress screen's spinner once per partition. Not stable.
void SortNames(Program& p);

}  // namespace tarvine

#endif  // TARVINE_FILES_SORT_H_
