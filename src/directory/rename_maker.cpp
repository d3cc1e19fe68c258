// SPDX-License-Identifier: MIT
#include "directory/rename_maker.h"

#include "directory/dry_rename.h"
#include "directory/system_renames.h"

namespace tarvine {

std::unique_ptr<RenameMaker> RenameMakerFor(bool dry_run) {
  if (dry_run) return std::make_unique<DryRenames>();
  return std::make_unique<SystemRenames>();
}

}  // namespace tarvine
