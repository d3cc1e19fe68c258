// SPDX-License-Identifier: MIT
#include "core/process.h"

#include <cstdio>
#include <cstring>

#include "core/driver.h"
#include "core/options.h"
#include "core/run_report.h"
#include "platform/cp437.h"
#include "platform/linux_platform.h"

namespace tarvine {
namespace {

constexpr int ToInt(ExitCode code) { return static_cast<int>(code); }

// A screen that could not be written is no success: the user saw nothing.
// Nothing was renamed on an exit code above 1, so that code stays.
int ExitCodeAfterOutput(int exit_code, const OutputStatus& output) {
  if (output.error == 0) return exit_code;
  std::fprintf(stderr, "tarvine: cannot write the screen: %s\n", std::strerror(output.error));
  return exit_code <= ToInt(ExitCode::kSomeRefused) ? ToInt(ExitCode::kScreenNotWritten)
                                                    : exit_code;
}

void Report(const LinuxPlatform& platform, const std::vector<PlannedName>& plan, bool dry_run,
            int exit_code) {
  if (const int error = platform.directory().read_error(); error != 0) {
    std::fprintf(stderr, "tarvine: cannot read the current directory: %s\n", std::strerror(error));
  }
  const std::vector<RenameRecord>& renames = platform.directory().renames();
  if (!dry_run) {
    std::fputs(RefusalLines(renames).c_str(), stderr);
  } else if (exit_code == ToInt(ExitCode::kNameTooLong)) {
    std::fputs(DryRunLines(plan).c_str(), stdout);
  } else {
    std::fputs(DryRunLines(renames).c_str(), stdout);
  }
}

}  // namespace

ProcessEnd RunCommand(const std::vector<std::string>& arguments) {
  const Options options = ReadOptions(arguments);
  if (!options.help && !options.unknown_option.empty()) {
    std::fprintf(stderr, "tarvine: unknown option: %s\n",
                 GlyphsUtf8(options.unknown_option).c_str());
    return {ToInt(ExitCode::kBadCommandLine)};
  }
  if (!options.help && options.version) {
    std::fputs("tarvine " TARVINE_VERSION "\n", stdout);
    return {ToInt(ExitCode::kAllRenamed)};
  }

  // --help is a run without words, and it is no dry run.
  const bool dry_run = options.dry_run && !options.help;
  LinuxPlatform platform(dry_run);
  std::vector<PlannedName> plan;
  RunInspector plan_names;
  if (dry_run) {
    // Only a run that stops on a name too long asks nothing of the
    // directory, so only its list needs the names planned.
    plan_names = [&plan](Program& p, const RunResult& result) {
      if (result.exit_code == ToInt(ExitCode::kNameTooLong)) plan = PlanNewNames(p);
    };
  }
  const RunResult result = RunProgram(options.help ? std::vector<std::string>{} : options.arguments,
                                      platform, plan_names);
  if (result.signal != 0) return {0, result.signal};
  // A signal that cut the last screen short ends the process as it would
  // have ended the run.
  const OutputStatus& output = platform.output_status();
  if (output.cut_by_signal != 0) return {0, output.cut_by_signal};

  Report(platform, plan, dry_run, result.exit_code);
  const int exit_code = options.help ? ToInt(ExitCode::kAllRenamed) : result.exit_code;
  return {ExitCodeAfterOutput(exit_code, output)};
}

}  // namespace tarvine
