// SPDX-License-Identifier: MIT
// Everything the program takes from its platform. The program's routines
// talk only to this interface; main builds the Linux side and tests build
// a fake one.
#ifndef TARVINE_PLATFORM_PLATFORM_H_
#define TARVINE_PLATFORM_PLATFORM_H_

#include <cstdint>
#include <vector>

#include "base/text.h"
#include "directory/dos_files.h"
#include "terminal/console.h"

namespace tarvine {

inline constexpr std::uint8_t kMonochromeVideoMode = 7;
inline constexpr std::uint8_t kColourVideoMode = 3;

class Platform {
 public:
  virtual ~Platform() = default;

  virtual Console& console() = 0;
  virtual DosFiles& files() = 0;
  // The video BIOS's current mode: 7 is the monochrome text mode.
  virtual std::uint8_t VideoMode() const = 0;
  // A signal that has asked the run to end (SIGINT, SIGTERM, SIGHUP or
  // SIGQUIT), or 0.
  virtual int PendingSignal() const = 0;
  // Called once, after the validation pass and before the first rename,
  // with every rename the run will ask for, in table order: the last moment
  // at which the directory can still be read with nothing renamed yet. The
  // DOS code of a read that failed, which ends the run.
  [[nodiscard]] virtual DosError BeforeRenames(const std::vector<AcceptedRename>& renames) = 0;
  // Called once when the run ends, however it ends: shows the final screen
  // and leaves the terminal usable.
  virtual void EndRun() = 0;
};

}  // namespace tarvine

#endif  // TARVINE_PLATFORM_PLATFORM_H_
