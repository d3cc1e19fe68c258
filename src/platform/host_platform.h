// SPDX-License-Identifier: MIT
// The platform of the system the program runs on, as the command is given
// it: the program's side, and what the command reads back once the run has
// ended. Each system builds its own; nothing above this header knows which.
#ifndef TARVINE_PLATFORM_HOST_PLATFORM_H_
#define TARVINE_PLATFORM_HOST_PLATFORM_H_

#include <memory>

#include "directory/rename_maker.h"
#include "directory/run_directory.h"
#include "platform/platform.h"
#include "terminal/output_status.h"

namespace tarvine {

class HostPlatform : public Platform {
 public:
  virtual RunDirectory& directory() = 0;
  virtual const RunDirectory& directory() const = 0;
  // How writing the screen went, once the run has ended.
  virtual const OutputStatus& output_status() const = 0;
};

// The console on standard output and the current directory, whose renames
// `renames` makes (or, for a dry run, only judges).
std::unique_ptr<HostPlatform> HostPlatformFor(std::unique_ptr<RenameMaker> renames);

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_HOST_PLATFORM_H_
