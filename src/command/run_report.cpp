// SPDX-License-Identifier: MIT
#include "command/run_report.h"

#include <algorithm>

#include "platform/cp437.h"
#include "rename/passes.h"

namespace tarvine {
namespace {

std::string Arrow(const std::string& old_name, const std::string& new_name) {
  return GlyphsUtf8(old_name) + " -> " + GlyphsUtf8(new_name);
}

std::string ClosingLine(std::size_t renamed, std::size_t entries) {
  return std::to_string(renamed) + " of " + std::to_string(entries) +
         (entries == 1 ? " entry" : " entries") +
         " would be renamed; nothing was renamed (dry run).\n";
}

}  // namespace

std::string RefusalLines(const std::vector<RenameRecord>& renames) {
  std::string lines;
  for (const RenameRecord& record : renames) {
    if (record.renamed()) continue;
    lines += "tarvine: not renamed: " + Arrow(record.old_name, record.new_name) + ": " +
             GlyphsUtf8(RefusalReason(record)) + "\n";
  }
  return lines;
}

std::string DryRunLines(const std::vector<RenameRecord>& renames) {
  std::string lines;
  for (const RenameRecord& record : renames) {
    lines += Arrow(record.old_name, record.new_name);
    if (!record.renamed()) lines += "  not renamed: " + GlyphsUtf8(RefusalReason(record));
    lines += "\n";
  }
  const auto renamed = std::count_if(renames.begin(), renames.end(),
                                     [](const RenameRecord& record) { return record.renamed(); });
  return lines + ClosingLine(static_cast<std::size_t>(renamed), renames.size());
}

std::string DryRunLines(const std::vector<PlannedName>& plan) {
  std::string lines;
  for (const PlannedName& entry : plan) {
    lines += Arrow(entry.old_name, entry.new_name);
    if (entry.base_length > kMaxBaseLength) {
      lines += "  too long: " + std::to_string(entry.base_length) + " characters";
    }
    lines += "\n";
  }
  return lines + ClosingLine(0, plan.size());
}

}  // namespace tarvine
