// SPDX-License-Identifier: MIT
#include "directory/rename_maker.h"
#include "directory/windows_dry_rename.h"
#include "directory/windows_renames.h"

namespace tarvine {

// Supplies the Windows classes behind the two factory functions; the caller owns the maker it
// gets.
std::unique_ptr<RenameMaker> RealRenameMaker() { return std::make_unique<WindowsRenames>(); }

std::unique_ptr<RenameMaker> DryRenameMaker() { return std::make_unique<WindowsDryRenames>(); }

}  // namespace tarvine
