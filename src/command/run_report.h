// SPDX-License-Identifier: MIT
// What a run tells the user once its final screen stands and the terminal is
// restored: why each refused rename was refused, and for a dry run what would
// become of each entry. Names are written as the screen shows them, so no
// control byte from the command line reaches the terminal.
#ifndef TARVINE_COMMAND_RUN_REPORT_H_
#define TARVINE_COMMAND_RUN_REPORT_H_

#include <string>
#include <vector>

#include "platform/rename_record.h"
#include "rename/plan.h"

namespace tarvine {

// "tarvine: not renamed: OLD -> NEW: REASON" for each refused rename, in the
// order they were asked for.
std::string RefusalLines(const std::vector<RenameRecord>& renames);

// A line per rename asked for ("OLD -> NEW", with "  not renamed: REASON"
// when refused), then a closing line saying that nothing was renamed.
std::string DryRunLines(const std::vector<RenameRecord>& renames);

// The same for a run that stops on a name too long, where nothing is asked
// for: every entry's new name, each one too long marked.
std::string DryRunLines(const std::vector<PlannedName>& plan);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_RUN_REPORT_H_
