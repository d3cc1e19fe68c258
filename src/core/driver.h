// SPDX-License-Identifier: MIT
// The run as a whole: console start-up, command line, scan, sort, the
// passes of the selected mode, and the exit sequence.
#ifndef TARVINE_CORE_DRIVER_H_
#define TARVINE_CORE_DRIVER_H_

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "program/halt.h"
#include "program/program.h"

namespace tarvine {

// Looks at the state a run ended with and how it ended, before the platform
// shows its end.
using RunInspector = std::function<void(Program&, const RunResult&)>;

// Runs the program once from fresh state on `platform`, with `arguments` as
// its command line, and tells how the run ended. The platform's EndRun has
// been called by the time it returns, or an exception other than the
// run's own end leaves it. With `help_asked` (and no words) the help screen
// says nothing is missing.
RunResult RunProgram(const std::vector<std::string>& arguments, Platform& platform,
                     const RunInspector& inspect = {}, bool help_asked = false);

}  // namespace tarvine

#endif  // TARVINE_CORE_DRIVER_H_
