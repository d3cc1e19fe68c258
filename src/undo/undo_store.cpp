// SPDX-License-Identifier: MIT
#include "undo/undo_store.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "base/as_typed.h"
#include "undo/record_checksum.h"
#include "undo/record_files.h"

namespace tarvine {
namespace {

// A record's name is TIME-PID-KEY.undo, the first two padded with zeros to a fixed width so that
// names sort as their times do. Twenty digits hold the largest 64-bit number,
// 18446744073709551615, and ten any 32-bit one.
constexpr std::string_view kSuffix = ".undo";
constexpr std::size_t kTimeDigits = 20;
constexpr std::size_t kPidDigits = 10;

bool AllDigits(std::string_view text) {
  // Empty text is refused here, as all_of is true of no characters; without this a key such as
  // "-5" would pass.
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Upper-case digits are refused, so a key has one spelling and can be compared as text.
bool AllHexDigits(std::string_view text) {
  return text.size() == kHashDigits && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// A record's file name, split.
struct RecordName {
  std::string name;
  // Read from the name, not from the record's text, so that records can be ordered without being
  // opened.
  std::uint64_t time = 0;
  std::string directory;  // its key
};

// The key of a directory whose files are told by `rule`: the hash of all
// that tells it, so that an undo reads no record of another directory,
// which it could not trust or refuse for this one.
std::string DirectoryKey(IdentityRule rule, const FileIdentity& directory,
                         const std::string& path) {
  const std::string file_system = std::to_string(directory.file_system);
  // Device and inode are left out, as under this rule the directory is found by its path. The
  // leading word keeps the keys of the two rules apart, and the path comes last, so blanks in it
  // cannot be taken for the end of another field.
  if (rule == IdentityRule::kKeptFacts) return HashDigits("kept " + file_system + " " + path);
  // The birth is part of the key because inode numbers are used again: a later directory with the
  // same number gets another key where births are reported.
  return HashDigits("inode " + file_system + " " + std::to_string(directory.device) + " " +
                    std::to_string(directory.inode) + " " + std::to_string(directory.born));
}

// The key the version before gave a record: DEVICE-INODE, or for every
// directory found by its path, a device and inode that no directory has.
std::string KeyOfTheVersionBefore(IdentityRule rule, const FileIdentity& directory) {
  // Directories under this rule share the one key, so a match says little; IsRecordOf must still
  // compare the paths.
  if (rule == IdentityRule::kKeptFacts) return "0-0";
  return std::to_string(directory.device) + "-" + std::to_string(directory.inode);
}

bool IsKeyOfTheVersionBefore(std::string_view key) {
  const std::size_t dash = key.find('-');
  // The first dash splits the key, and a second one fails as no digit. A hash key has no dash, so
  // no key is taken for both kinds.
  return dash != key.npos && AllDigits(key.substr(0, dash)) && AllDigits(key.substr(dash + 1));
}

bool IsRecordOf(const UndoRecord& record, IdentityRule rule, const FileIdentity& directory,
                const std::string& path) {
  // The key in the file name only narrows the search; what the record itself says decides.
  if (record.rule != rule || !IsSameDirectory(directory, record.directory, rule)) return false;
  // Told by inode, a directory that has been renamed since still matches, so the path is compared
  // only under the other rule.
  return rule == IdentityRule::kInode || record.directory_path == path;
}

// Temporary files begin with a full stop, so no record name is ever one.
std::optional<RecordName> ParseRecordName(std::string_view name) {
  // The fixed parts take 20 + 10 + 2 + 5 = 37 characters, so a name needs at least 38 for a key of
  // one. The cuts and indexes below rely on this length.
  if (name.size() <= kTimeDigits + kPidDigits + 2 + kSuffix.size() ||
      name.substr(name.size() - kSuffix.size()) != kSuffix) {
    return std::nullopt;
  }
  const std::string_view time = name.substr(0, kTimeDigits);
  const std::string_view pid = name.substr(kTimeDigits + 1, kPidDigits);
  // What is left between the second dash and the suffix: a name of 53 characters leaves a key of
  // 16.
  const std::string_view directory = name.substr(
      kTimeDigits + kPidDigits + 2, name.size() - kTimeDigits - kPidDigits - 2 - kSuffix.size());
  if (!AllDigits(time) || name[kTimeDigits] != '-' || !AllDigits(pid) ||
      name[kTimeDigits + 1 + kPidDigits] != '-' ||
      !(AllHexDigits(directory) || IsKeyOfTheVersionBefore(directory))) {
    return std::nullopt;
  }
  std::uint64_t nanoseconds = 0;
  // Twenty digits can still exceed 64 bits, as twenty nines do; such a name is passed over like
  // one of another form.
  if (std::from_chars(time.data(), time.data() + time.size(), nanoseconds).ec != std::errc()) {
    return std::nullopt;
  }
  return RecordName{std::string(name), nanoseconds, std::string(directory)};
}

// The records in the folder, oldest first; the error of reading it, or
// none (also when the folder does not exist yet).
SystemError ListRecords(const std::string& folder, std::vector<RecordName>& records) {
  std::vector<std::string> names;
  // Returns before `records` is touched, so after an error it holds nothing new.
  if (const SystemError error = ListFolder(folder, names); error.failed()) return error;
  for (const std::string& name : names) {
    if (std::optional<RecordName> record = ParseRecordName(name)) {
      records.push_back(std::move(*record));
    }
  }
  // Comparing whole names as text gives the order of time, thanks to the fixed width, and the
  // process id settles equal times. Keep and FindLatestNotUndone rely on this order.
  std::sort(records.begin(), records.end(),
            [](const RecordName& a, const RecordName& b) { return a.name < b.name; });
  return {};
}

std::string Padded(std::uint64_t value, std::size_t digits) {
  std::string text = std::to_string(value);
  // The min keeps the subtraction from wrapping below zero: a longer number is given whole, and 42
  // in ten digits becomes "0000000042".
  return std::string(digits - std::min(digits, text.size()), '0') + text;
}

}  // namespace

std::string Failure(const char* what, const std::string& path, SystemError error) {
  return std::string(what) + " " + AsTyped(path) + ": " + error.text();
}

std::string WrittenByOthers(const std::string& path) {
  return AsTyped(path) + " may be written by others";
}

std::optional<std::string> UndoStore::Keep(const UndoRecord& record, std::string& name) const {
  const std::string& where = folder();
  if (const SystemError error = MakePrivateFolder(where); error.failed()) {
    return Failure("cannot create", where, error);
  }
  // Checked also when the folder was there before, and ahead of any reading or writing in it.
  if (std::optional<std::string> fault = FolderFault(where)) return fault;
  std::vector<RecordName> records;
  if (const SystemError error = ListRecords(where, records); error.failed()) {
    return Failure("cannot read", where, error);
  }
  // Later than every record there, whatever the clock says, so that the
  // newest name is always the newest run.
  std::uint64_t time = RecordTimeNow();
  // At the largest number, adding 1 would wrap to 0 and make the newest run sort as the oldest.
  if (!records.empty() && records.back().time < UINT64_MAX) {
    time = std::max(time, records.back().time + 1);
  }
  // Set before the write, so `name` is changed even when Keep then fails.
  name = Padded(time, kTimeDigits) + "-" +
         Padded(ThisProcess(), kPidDigits) + "-" +
         DirectoryKey(record.rule, record.directory, record.directory_path) + std::string(kSuffix);
  // Written before anything is pruned: a failed write costs no older record.
  if (std::optional<std::string> failure = WriteWhole(where, name, SerializeUndoRecord(record))) {
    return failure;
  }
  // Another run may be pruning too: a record it has removed first is gone
  // all the same.
  const std::size_t total = records.size() + 1;
  // Removes the oldest until kept_ remain, counting the new one. With kept_ 3 and five older
  // records, total is 6 and i runs over 0, 1 and 2, leaving two old and the new. The second bound
  // keeps the loop within the older records even where kept_ is 0. Records of all directories
  // count together.
  for (std::size_t i = 0; i + kept_ < total && i < records.size(); ++i) {
    RemoveFile(InFolder(where, records[i].name));
  }
  return std::nullopt;
}

FoundRecord RecordFolder::FindLatestNotUndone(IdentityRule rule, const FileIdentity& directory,
                                              const std::string& path,
                                              const std::string& older_than) const {
  FoundRecord found;
  if (std::optional<std::string> fault = FolderFault(folder_)) {
    found.outcome = FoundRecord::Outcome::kUnreadable;
    found.detail = std::move(*fault);
    return found;
  }
  std::vector<RecordName> records;
  if (const SystemError error = ListRecords(folder_, records); error.failed()) {
    found.outcome = FoundRecord::Outcome::kUnreadable;
    found.detail = Failure("cannot read", folder_, error);
    return found;
  }
  const std::string key = DirectoryKey(rule, directory, path);
  // Records named in the older way are still in the folder after an update, so both keys are
  // looked for.
  const std::string key_before = KeyOfTheVersionBefore(rule, directory);
  // From the back, as the list is oldest first.
  for (auto record = records.rbegin(); record != records.rend(); ++record) {
    if (record->directory != key && record->directory != key_before) continue;
    // The bound itself is left out, so passing the name found last leads to the run before it.
    if (!older_than.empty() && record->name >= older_than) continue;
    const std::string record_path = InFolder(folder_, record->name);
    std::string text;
    SystemError error;
    std::string detail;
    const Read read_as = ReadRecordFile(record_path, text, error, detail);
    // Removed since the folder was listed, as by another run's pruning; the search goes on to the
    // next older.
    if (read_as == Read::kGone) continue;
    // Set before the outcome is known, so that a failure also tells which record it concerns.
    found.name = record->name;
    found.path = record_path;
    if (read_as == Read::kFailed) {
      found.outcome = FoundRecord::Outcome::kUnreadable;
      found.detail = Failure("cannot read", record_path, error);
      return found;
    }
    ParsedUndoRecord parsed = read_as == Read::kRead
                                  ? ParseUndoRecord(text)
                                  : ParsedUndoRecord{RecordFault::kDamaged, detail, {}};
    // Stops here and does not fall back to an older run, which would be taken back out of order.
    if (parsed.fault != RecordFault::kNone) {
      found.outcome = FoundRecord::Outcome::kRefused;
      found.fault = parsed.fault;
      found.detail = std::move(parsed.detail);
      return found;
    }
    if (!IsRecordOf(parsed.record, rule, directory, path) ||
        parsed.record.state == RecordState::kUndone) {
      continue;
    }
    found.outcome = FoundRecord::Outcome::kFound;
    // The time in the file's name, which Keep may have moved past the clock, and not the record's
    // own `written`.
    found.kept = record->time;
    found.record = std::move(parsed.record);
    return found;
  }
  // A fresh result, as `found` may still hold the name and path of a record that was passed over.
  return {};
}

std::optional<std::string> UndoStore::Rewrite(const std::string& name,
                                              const UndoRecord& record) const {
  // The name is not made anew, so the run keeps its time and nothing is pruned.
  return WriteWhole(folder(), name, SerializeUndoRecord(record));
}

}  // namespace tarvine
