// SPDX-License-Identifier: MIT
#include "directory/rename_maker.h"
#include "directory/windows_dry_rename.h"
#include "directory/windows_renames.h"

namespace tarvine {

std::unique_ptr<RenameMaker> RenameMakerFor(bool dry_run) {
  if (dry_run) return std::make_unique<WindowsDryRenames>();
  return std::make_unique<WindowsRenames>();
}

}  // namespace tarvine
