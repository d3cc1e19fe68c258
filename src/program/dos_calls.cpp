// SPDX-License-Identifier: MIT
#include "program/dos_calls.h"

#include "directory/dos_names.h"
#include "program/halt.h"

namespace tarvine {
namespace {

// A search that fails part-way has read only part of the directory:
// renaming only the matches read so far would leave the user to find out
// which were missed, so nothing is renamed.
void EndIfUnreadable(DosError result) {
  if (result == DosError::kNone || result == DosError::kNoMoreFiles) return;
  Halt(ExitCode::kDirectoryUnreadable);
}

}  // namespace

void EndIfSignalled(Program& p) {
  const int signal = p.platform.PendingSignal();
  if (signal == 0) return;
  HaltBySignal(signal);
}

void BeforeRenames(Program& p, const std::vector<AcceptedRename>& renames) {
  EndIfUnreadable(p.platform.BeforeRenames(renames));
}

DosError FindFirst(Program& p, std::string_view mask, SearchRecord& record) {
  const DosError result = p.platform.files().FindFirst(mask, record);
  EndIfSignalled(p);
  // A mask the services reject matches nothing: the scan's to show.
  if (IsValidMask(mask)) EndIfUnreadable(result);
  return result;
}

DosError FindNext(Program& p, SearchRecord& record) {
  const DosError result = p.platform.files().FindNext(record);
  EndIfSignalled(p);
  EndIfUnreadable(result);
  return result;
}

}  // namespace tarvine
