// SPDX-License-Identifier: MIT
#include "files/scan.h"

#include "program/dos_calls.h"
#include "screens/help_screen.h"
#include "screens/progress_screen.h"

namespace tarvine {
namespace {

void Store(Program& p, const FileName& name) {
  if (p.FileCount == kMaxNames) {
    // Renaming an arbitrary part of the matches would leave the user to
    // find out which; nothing is renamed instead.
    ShowHelp(p, FaultyField::kTooManyNames);
  }
  ++p.FileCount;
  p.NameTable[p.FileCount] = name;
}

}  // namespace

void ScanFiles(Program& p) {
  SearchRecord record;
  if (FindFirst(p, p.FileMask, record) != DosError::kNone) {
    ShowHelp(p, FaultyField::kMaskNotFound);
  }
  Store(p, record.name);
  ShowReadCount(p);

  DosError error = DosError::kNone;
  while (error == DosError::kNone) {
    // A failed call leaves the record as it was, so only a name put there
    // by this call is stored.
    record.name = "";
    error = FindNext(p, record);
    if (!record.name.empty()) Store(p, record.name);
    ShowReadCount(p);
  }
}

}  // namespace tarvine
