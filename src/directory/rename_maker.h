// SPDX-License-Identifier: MIT
// How a rename that the index of names has let through is carried out: made
// by the system, or judged by a dry run. A directory is given one for its
// whole life and makes every rename through it, so a dry run's directory
// holds nothing that can write.
#ifndef TARVINE_DIRECTORY_RENAME_MAKER_H_
#define TARVINE_DIRECTORY_RENAME_MAKER_H_

#include <memory>

#include "directory/rename_record.h"

namespace tarvine {

class RenameMaker {
 public:
  virtual ~RenameMaker() = default;

  // Renames `record.old_name` to `record.new_name` in the current directory
  // without replacing anything, or says in `record` why not.
  virtual void Make(RenameRecord& record) = 0;
};

// The renames of a real run, made by the system.
std::unique_ptr<RenameMaker> RealRenameMaker();
// The renames of a dry run, which only judge them.
std::unique_ptr<RenameMaker> DryRenameMaker();

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_RENAME_MAKER_H_
