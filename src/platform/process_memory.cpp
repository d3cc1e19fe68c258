// SPDX-License-Identifier: MIT
#include "platform/process_memory.h"

#include <malloc.h>

namespace tarvine {

void KeepFreedMemory() {
  // Far above what a run of 3000 renames in a directory of 100000 entries
  // holds at once; a run that asks for more still gets it. Where the C
  // library refuses a setting, it keeps its own, which is only slower.
  constexpr int kHeldBytes = 32 << 20;
  mallopt(M_MMAP_THRESHOLD, kHeldBytes);
  mallopt(M_TRIM_THRESHOLD, kHeldBytes);
}

}  // namespace tarvine
