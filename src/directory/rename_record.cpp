// SPDX-License-Identifier: MIT
#include "directory/rename_record.h"

namespace tarvine {

// Reduces a recorded outcome to a DOS code; `error` counts for kSystem alone, so kNoSafeRename
// gives kAccessDenied.
DosError RenameRecord::code() const {
  switch (refusal) {
    case Refusal::kNone:
      return DosError::kNone;
    case Refusal::kSystem:
      return error.code();
    default:
      return DosError::kAccessDenied;
  }
}

}  // namespace tarvine
