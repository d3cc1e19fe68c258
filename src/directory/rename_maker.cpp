// SPDX-License-Identifier: MIT
#include "directory/rename_maker.h"

#include "directory/dry_rename.h"
#include "directory/system_renames.h"

namespace tarvine {

// Binds each kind of run to its maker; the caller owns the new object through the interface.
std::unique_ptr<RenameMaker> RealRenameMaker() { return std::make_unique<SystemRenames>(); }

std::unique_ptr<RenameMaker> DryRenameMaker() { return std::make_unique<DryRenames>(); }

}  // namespace tarvine
