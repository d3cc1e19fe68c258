// SPDX-License-Identifier: MIT
#include "command/process.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "command/options.h"
#include "command/run_report.h"
#include "core/driver.h"
#include "platform/cp437.h"
#include "platform/linux_platform.h"

namespace tarvine {
namespace {

constexpr int ToInt(ExitCode code) { return static_cast<int>(code); }

// Writes `text` to standard output: the errno of a failed write, or 0. A
// reader that has gone away changes nothing.
int WriteOut(const std::string& text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0) {
    return 0;
  }
  return errno == EPIPE ? 0 : errno;
}

// Output that could not be written is no success: the user did not see what
// was done. Nothing was renamed on an exit code above 1, so that code stays.
int ExitCodeAfterOutput(int exit_code, int error, const char* what) {
  if (error == 0) return exit_code;
  std::fprintf(stderr, "tarvine: cannot write %s: %s\n", what, std::strerror(error));
  return exit_code <= ToInt(ExitCode::kSomeRefused) ? ToInt(ExitCode::kScreenNotWritten)
                                                    : exit_code;
}

void ReportReadError(const LinuxPlatform& platform, int exit_code) {
  if (exit_code == ToInt(ExitCode::kDirectoryUnreadable)) {
    std::fprintf(stderr, "tarvine: cannot read the current directory: %s; nothing was renamed\n",
                 std::strerror(platform.directory().read_error()));
  }
}

// What became of each entry, for a dry run: the errno of a failed write, or 0.
int WriteDryRunList(const LinuxPlatform& platform, const std::vector<PlannedName>& plan,
                    int exit_code) {
  if (exit_code == ToInt(ExitCode::kNameTooLong)) return WriteOut(DryRunLines(plan));
  return WriteOut(DryRunLines(platform.directory().renames()));
}

}  // namespace

RunResult RunCommand(const std::vector<std::string>& arguments) {
  const Options options = ReadOptions(arguments);
  if (!options.help && !options.unknown_option.empty()) {
    std::fprintf(stderr, "tarvine: unknown option: %s\n",
                 GlyphsUtf8(options.unknown_option).c_str());
    return {ToInt(ExitCode::kBadCommandLine)};
  }
  if (!options.help && options.version) {
    return {ExitCodeAfterOutput(ToInt(ExitCode::kAllRenamed),
                                WriteOut("tarvine " TARVINE_VERSION "\n"), "the version")};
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
  ReportReadError(platform, result.exit_code);
  // Each refusal made is explained, however the run ended.
  if (!dry_run) {
    std::fputs(RefusalLines(platform.directory().renames()).c_str(), stderr);
    for (const std::string& note : platform.directory().notes()) {
      std::fprintf(stderr, "%s\n", GlyphsUtf8(note).c_str());
    }
  }
  if (result.signal != 0) return {0, result.signal};
  // A signal that cut the last screen short ends the process as it would
  // have ended the run.
  const OutputStatus& output = platform.output_status();
  if (output.cut_by_signal != 0) return {0, output.cut_by_signal};

  const int exit_code = options.help ? ToInt(ExitCode::kAllRenamed) : result.exit_code;
  const int list_error = dry_run ? WriteDryRunList(platform, plan, exit_code) : 0;
  if (output.error != 0) return {ExitCodeAfterOutput(exit_code, output.error, "the screen")};
  return {ExitCodeAfterOutput(exit_code, list_error, "the list")};
}

}  // namespace tarvine
