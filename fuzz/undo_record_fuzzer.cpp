// SPDX-License-Identifier: MIT
// Undo records are read back from disk, so any bytes may reach the parser:
// it must accept only what the writer writes, and what it accepts must be a
// record the program can act on safely.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "directory/dos_names.h"
#include "require.h"
#include "undo/undo_record.h"

namespace {

// What lies between a record's version line and its checksum line.
std::string_view Body(std::string_view text) {
  const std::size_t start = text.find('\n') + 1;
  return text.substr(start, text.rfind("checksum ") - start);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const tarvine::ParsedUndoRecord parsed = tarvine::ParseUndoRecord(text);
  if (parsed.fault != tarvine::RecordFault::kNone) {
    REQUIRE(!parsed.detail.empty(), "a refusal says why");
    return 0;
  }
  const tarvine::UndoRecord& record = parsed.record;
  const std::string written = tarvine::SerializeUndoRecord(record);
  // A record of this version is exactly what the writer writes; one of the
  // version before is written again in this one's form, meaning the same.
  if (text.starts_with("tarvine undo record " + std::to_string(tarvine::kUndoRecordVersion) +
                       "\n")) {
    REQUIRE(Body(written) == Body(text), "only the written form is read");
  }
  REQUIRE(tarvine::ParseUndoRecord(written).record == record, "what is read is written again");
  REQUIRE(
      !record.directory_path.empty() && record.directory_path.find('\0') == std::string_view::npos,
      "a path names a directory");
  REQUIRE(record.entries.size() <= static_cast<std::size_t>(tarvine::kMaxNames),
          "no more entries than a run has");
  for (const tarvine::UndoEntry& entry : record.entries) {
    REQUIRE(tarvine::ParseDosName(entry.old_name) && tarvine::ParseDosName(entry.new_name),
            "every name is a valid 8.3 name, so no rename leaves the directory");
  }
  return 0;
}
