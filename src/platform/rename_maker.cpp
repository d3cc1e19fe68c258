// SPDX-License-Identifier: MIT
#include "platform/rename_maker.h"

#include "platform/dry_rename.h"
#include "platform/system_renames.h"

namespace tarvine {

// Chooses from the dry-run flag which of two rename makers to build; the caller owns the result.
std::unique_ptr<RenameMaker> RenameMakerFor(bool dry_run) {
  if (dry_run) return std::make_unique<DryRenames>();
  return std::make_unique<SystemRenames>();
}

}  // namespace tarvine
