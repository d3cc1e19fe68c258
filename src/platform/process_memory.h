// SPDX-License-Identifier: MIT
// How the process keeps the memory it frees.
#ifndef TARVINE_PLATFORM_PROCESS_MEMORY_H_
#define TARVINE_PLATFORM_PROCESS_MEMORY_H_

namespace tarvine {

// A run frees thousands of records at once (the undo record, once written)
// just before it makes thousands of others (what became of each rename).
// Kept in the process rather than handed back to the system, the freed pages
// serve the next records, where fresh ones would each cost a page fault: more
// than the work of a rename in the program.
void KeepFreedMemory();

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_PROCESS_MEMORY_H_
