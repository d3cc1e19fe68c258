// SPDX-License-Identifier: MIT
#include "core/dos_calls.h"

#include "core/halt.h"

namespace tarvine {

// Each search runs to its end before the platform is asked for a pending signal, so a signal found
// then ends the run through HaltBySignal and the search result never reaches the caller.
void EndIfSignalled(Program& p) {
  const int signal = p.platform.PendingSignal();
  if (signal == 0) return;
  HaltBySignal(signal);
}

DosError FindFirst(Program& p, std::string_view mask, SearchRecord& record) {
  const DosError result = p.platform.files().FindFirst(mask, record);
  EndIfSignalled(p);
  return result;
}

DosError FindNext(Program& p, SearchRecord& record) {
  const DosError result = p.platform.files().FindNext(record);
  EndIfSignalled(p);
  return result;
}

}  // namespace tarvine
