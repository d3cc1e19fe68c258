// SPDX-License-Identifier: MIT
#include "command/end_reason.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/as_typed.h"
#include "core/command_line.h"
#include "program/name_table.h"
#include "rename/passes.h"
#include "rename/plan.h"

namespace tarvine {
namespace {

std::string Word(std::string_view word) { return AsTyped(word); }

// The fault the help screen shows blinking, or for no one field, what the
// warning under the options says.
std::string BadCommandLine(const Program& p, FaultyField fault) {
  switch (fault) {
    case FaultyField::kPath:
      return Word(p.FileMask.view()) + " has a path: only the current directory is renamed";
    case FaultyField::kNumber: {
      const LongText given = p.command_tail.ParamStr(kNumberWord);
      if (p.RenameMode == Mode::kInsert) {
        return given.empty() ? "INSERT needs an insert position: 1 to 8"
                             : Word(given.view()) + " is no insert position: 1 to 8";
      }
      // NEW reads its number from the first characters of the word only.
      return given.empty() ? "NEW needs a start number: 0 or more"
                           : Word(p.NumberText.view()) + " is no start number: 0 or more";
    }
    case FaultyField::kNone:
    case FaultyField::kMaskNotFound:
    case FaultyField::kTooManyNames:
      break;
  }
  if (p.command_tail.ParamCount() < kModeWord) return "a mask, a text and a mode are needed";
  return Word(p.ModeWord.view()) + " is not a mode: FRONT, INSERT, END or NEW";
}

// What a first word meant as an option became: its words all moved along.
std::string ReadAsTheMask(const Program& p) {
  const LongText first = p.command_tail.ParamStr(kMaskWord);
  if (!first.view().starts_with('-')) return "";
  return "; " + Word(first.view()) +
         " was read as the mask: the options are --dry-run, --verbose, --undo, --help, --version";
}

// The shell expands an unquoted *.TXT into the names it matches, so that
// a second name stands where the text or the mode should.
std::string ExpandedByTheShell(const Program& p, const EndFacts& here) {
  const CommandTail& words = p.command_tail;
  if (words.ParamCount() < 2 || !here.names_an_entry(words.ParamStr(kMaskWord).view())) {
    return "";
  }
  for (int n = kMaskWord + 1; n <= words.ParamCount(); ++n) {
    if (here.names_an_entry(words.ParamStr(n).view())) {
      return "; the shell may have expanded the mask: quote it, as in '*.TXT'";
    }
  }
  return "";
}

std::string Entries(int count, std::string_view one, std::string_view many) {
  return std::to_string(count) + std::string(count == 1 ? one : many);
}

std::string NothingToRename(const Program& p, FaultyField fault, int unlisted_names) {
  const std::string mask = Word(p.FileMask.view());
  if (fault == FaultyField::kTooManyNames) {
    const std::string most = std::to_string(kMaxNames);
    return "more than " + most + " entries match " + mask + "; nothing was renamed (at most " +
           most + " in one run)";
  }
  std::string line = "no entry matches " + mask;
  // A folder of long names (a camera's, say) would otherwise seem empty.
  if (unlisted_names > 0) {
    line += "; " +
            Entries(unlisted_names, " entry has a name that is not an 8.3 name and is",
                    " entries have names that are not 8.3 names and are") +
            " never renamed";
  }
  return line;
}

// The first name too long in table order: the one the screen shows.
std::string NameTooLong(const Program& p) {
  const std::vector<PlannedName> plan = PlanNewNames(p);
  const auto entry = std::find_if(plan.begin(), plan.end(), [](const PlannedName& planned) {
    return planned.base_length > kMaxBaseLength;
  });
  if (entry == plan.end()) return "";
  return Word(entry->old_name) + " would become " + Word(entry->new_name) + ", a base name of " +
         std::to_string(entry->base_length) + " characters (at most " +
         std::to_string(kMaxBaseLength) + "); nothing was renamed";
}

std::string Reason(const Program& p, const RunResult& result, const EndFacts& here) {
  switch (static_cast<ExitCode>(result.exit_code)) {
    case ExitCode::kBadCommandLine:
      return BadCommandLine(p, result.fault) + ReadAsTheMask(p) + ExpandedByTheShell(p, here);
    case ExitCode::kNothingToRename:
      return NothingToRename(p, result.fault, here.unlisted_names);
    case ExitCode::kNameTooLong:
      return NameTooLong(p);
    default:
      return "";
  }
}

}  // namespace

std::string EndReason(const Program& p, const RunResult& result, const EndFacts& here) {
  const std::string reason = Reason(p, result, here);
  return reason.empty() ? "" : "tarvine: " + reason + "\n";
}

}  // namespace tarvine
