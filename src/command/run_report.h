// SPDX-License-Identifier: MIT
// What a run tells the user once its final screen stands and the terminal is
// restored: why each refused rename was refused, for a dry run what would
// become of each entry, and with --verbose what became of each. Names are
// written as the screen shows them, so no control byte from the command line
// reaches the terminal.
#ifndef TARVINE_COMMAND_RUN_REPORT_H_
#define TARVINE_COMMAND_RUN_REPORT_H_

#include <string>
#include <vector>

#include "directory/rename_record.h"
#include "directory/system_error.h"
#include "rename/plan.h"

namespace tarvine {

// "tarvine: not renamed: OLD -> NEW: REASON" for each refused rename, in the
// order they were asked for. The system's refusals with an error of
// `directory_errors`, whose reason holds for the whole directory (a
// read-only file system), are one line for the run where the first of them
// stood, "tarvine: not renamed: N entries: REASON", once there are two.
std::string RefusalLines(const std::vector<RenameRecord>& renames,
                         const std::vector<SystemError>& directory_errors = {});

// A line per rename asked for ("OLD -> NEW", with "  not renamed: REASON"
// when refused, or "  may be refused: REASON" when only trying can tell),
// then a closing line saying how many would be renamed, how many of them
// may be refused, and that nothing was renamed.
std::string DryRunLines(const std::vector<RenameRecord>& renames);

// What a real run did, for --verbose: the dry run's lines, then a closing
// line saying how many entries were renamed.
std::string VerboseLines(const std::vector<RenameRecord>& renames);

// The same for a run that stops on a name too long, where nothing is asked
// for: every entry's new name, each one too long marked.
std::string DryRunLines(const std::vector<PlannedName>& plan);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_RUN_REPORT_H_
