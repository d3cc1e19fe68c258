// SPDX-License-Identifier: MIT
#include "command/run_report.h"

#include <algorithm>

#include "base/as_typed.h"
#include "reasons/rename_words.h"
#include "rename/passes.h"

namespace tarvine {
namespace {

// `cautioned` of the renamed may still be refused; with a full file system
// every one of them may, so the line says why once for all.
std::string ClosingLine(std::size_t renamed, std::size_t entries, std::size_t cautioned = 0,
                        bool full = false) {
  // Stays empty when nothing is in doubt, so the sentence reads on without brackets. With
  // `cautioned` 2 and `full` set it becomes " (2 may be refused: the file system is full)".
  std::string caution;
  if (cautioned > 0) {
    caution = " (" + std::to_string(cautioned) + " may be refused" +
              (full ? ": " + CautionReason(Caution::kFull) : "") + ")";
  }
  return Counted(renamed, entries) + " would be renamed" + caution +
         "; nothing was renamed (dry run).\n";
}

// A line per rename asked for, in the order asked.
std::string EntryLines(const std::vector<RenameRecord>& renames) {
  std::string lines;
  for (const RenameRecord& record : renames) {
    lines += RenameArrow(record.old_name, record.new_name);
    // A refusal goes before a caution: only a record that counts as renamed can be marked as one
    // that may be refused.
    if (!record.renamed()) {
      // The reason can hold an entry's name, as in "taken by xb.txt", so it is escaped like the
      // names in front of it.
      lines += "  not renamed: " + AsTyped(RefusalReason(record));
    } else if (record.caution != Caution::kNone) {
      lines += "  may be refused: " + CautionReason(record.caution, record.error);
    }
    lines += "\n";
  }
  return lines;
}

// For a dry run this counts the renames that nothing refuses, cautioned ones included, and not
// files that have changed their names.
std::size_t RenamedCount(const std::vector<RenameRecord>& renames) {
  return static_cast<std::size_t>(std::count_if(
      renames.begin(), renames.end(), [](const RenameRecord& record) { return record.renamed(); }));
}

}  // namespace

std::string RefusalLines(const std::vector<RenameRecord>& renames,
                         const std::vector<SystemError>& directory_errors) {
  // What the file system lacks holds for all of it.
  const auto for_directory = [&directory_errors](const RenameRecord& record) {
    // The first two refusals hold for the directory whatever their error is. A refusal by the
    // system does so only when its error is listed: with only EROFS listed, two EACCES refusals
    // keep a line each.
    return record.refusal == Refusal::kNoSafeRename ||
           record.refusal == Refusal::kNoSafeDirectoryRename ||
           (record.refusal == Refusal::kSystem &&
            std::find(directory_errors.begin(), directory_errors.end(), record.error) !=
                directory_errors.end());
  };
  const auto same_reason = [](const RenameRecord& a, const RenameRecord& b) {
    // Both parts must match, or EROFS and EACCES, which share Refusal::kSystem, would be counted
    // as one reason.
    return a.refusal == b.refusal && a.error == b.error;
  };
  std::string lines;
  // The pointers lead into `renames`, which stays unchanged for the whole call.
  std::vector<const RenameRecord*> told;  // the first of each reason with its line written
  for (const RenameRecord& record : renames) {
    if (record.renamed()) continue;
    const std::string reason = AsTyped(RefusalReason(record));
    if (for_directory(record)) {
      // This record is already in the count of the line written for the first of its kind. As each
      // shared reason is counted once, 3000 alike records cost one count over the list and not
      // 3000.
      if (std::any_of(told.begin(), told.end(),
                      [&](const RenameRecord* first) { return same_reason(*first, record); })) {
        continue;
      }
      told.push_back(&record);
      // Counting from the start of the list is right, since an earlier record alike would have put
      // its reason into `told`.
      const auto alike = static_cast<std::size_t>(
          std::count_if(renames.begin(), renames.end(), [&](const RenameRecord& r) {
            return for_directory(r) && same_reason(r, record);
          }));
      // A single entry is better named than counted.
      if (alike > 1) {
        lines += "tarvine: not renamed: " + std::to_string(alike) + " entries: " + reason + "\n";
        continue;
      }
    }
    lines += "tarvine: not renamed: " + RenameArrow(record.old_name, record.new_name) + ": " +
             reason + "\n";
  }
  return lines;
}

std::string DryRunLines(const std::vector<RenameRecord>& renames) {
  const auto cautioned = [](const RenameRecord& record) {
    return record.caution != Caution::kNone;
  };
  // A full file system counts among the cautioned too; one such record is enough to name it in the
  // closing line.
  const auto full = [](const RenameRecord& record) { return record.caution == Caution::kFull; };
  return EntryLines(renames) + ClosingLine(RenamedCount(renames), renames.size(),
                                           static_cast<std::size_t>(std::count_if(
                                               renames.begin(), renames.end(), cautioned)),
                                           std::any_of(renames.begin(), renames.end(), full));
}

std::string VerboseLines(const std::vector<RenameRecord>& renames) {
  return EntryLines(renames) + Counted(RenamedCount(renames), renames.size()) + " renamed.\n";
}

std::string DryRunLines(const std::vector<PlannedName>& plan) {
  std::string lines;
  for (const PlannedName& entry : plan) {
    lines += RenameArrow(entry.old_name, entry.new_name);
    // The length is that of the base, without the extension: ABCDEFGHX.TXT has 9 and is marked,
    // ABCDEFGX.TXT has 8 and is not.
    if (entry.base_length > kMaxBaseLength) {
      lines += "  too long: " + std::to_string(entry.base_length) + " characters";
    }
    lines += "\n";
  }
  // Zero however many names would fit, because a single one too long stops the run before any
  // rename is asked for.
  return lines + ClosingLine(0, plan.size());
}

}  // namespace tarvine
