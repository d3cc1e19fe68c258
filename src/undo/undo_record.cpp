// SPDX-License-Identifier: MIT
#include "undo/undo_record.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <ctime>

#include "directory/dos_names.h"
#include "undo/record_checksum.h"

namespace tarvine {
namespace {

constexpr std::string_view kFirstLine = "tarvine undo record ";
constexpr std::string_view kChecksumLine = "checksum ";
constexpr std::string_view kUpperHexDigits = "0123456789ABCDEF";

// Records of the versions before still read, so that a run made before an
// update can still be taken back: version 2 without the files told by
// what is kept, version 3 without the directory's file system and birth.
constexpr std::uint64_t kOldestVersion = 2;
constexpr std::uint64_t kVersionWithRules = 3;

constexpr std::string_view kRuleWords[] = {"inode", "kept"};
constexpr std::string_view kStateWords[] = {"pending", "partial", "undone"};
constexpr std::string_view kOutcomeWords[] = {"planned", "renamed", "refused", "left"};

// An entry line at its longest: "entry", an outcome word of at most 7
// letters, five numbers of at most 20 digits and two names of at most 12
// characters, each followed by a blank or the line's end.
constexpr std::size_t kLongestEntryLine = 6 + 8 + 5 * 21 + 2 * 13;

template <typename Enum, std::size_t kCount>
std::string_view WordOf(Enum value, const std::string_view (&words)[kCount]) {
  return words[static_cast<std::size_t>(value)];
}

template <typename Enum, std::size_t kCount>
std::optional<Enum> FromWord(std::string_view word, const std::string_view (&words)[kCount]) {
  for (std::size_t i = 0; i < kCount; ++i) {
    if (words[i] == word) return static_cast<Enum>(i);
  }
  return std::nullopt;
}

// Bytes that stand for themselves in a path: printable ASCII without the
// blank that separates fields and the "%" that starts an escape.
bool StandsForItself(unsigned char c) { return c > ' ' && c <= '~' && c != '%'; }

std::string EncodePath(std::string_view path) {
  std::string encoded;
  for (const char c : path) {
    const auto byte = static_cast<unsigned char>(c);
    if (StandsForItself(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kUpperHexDigits[byte >> 4];
      encoded += kUpperHexDigits[byte & 15];
    }
  }
  return encoded;
}

// Only the one form EncodePath writes: an escape of a byte that stands for
// itself, or in lower case, would let two texts mean the same path.
std::optional<std::string> DecodePath(std::string_view encoded) {
  std::string path;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const auto byte = static_cast<unsigned char>(encoded[i]);
    if (StandsForItself(byte)) {
      path += encoded[i];
      continue;
    }
    if (byte != '%' || encoded.size() - i < 3) return std::nullopt;
    const std::size_t high = kUpperHexDigits.find(encoded[i + 1]);
    const std::size_t low = kUpperHexDigits.find(encoded[i + 2]);
    if (high == kUpperHexDigits.npos || low == kUpperHexDigits.npos) return std::nullopt;
    const auto decoded = static_cast<unsigned char>(high * 16 + low);
    if (decoded == 0 || StandsForItself(decoded)) return std::nullopt;
    path += static_cast<char>(decoded);
    i += 2;
  }
  if (path.empty()) return std::nullopt;
  return path;
}

std::optional<std::uint64_t> ParseNumber(std::string_view digits) {
  if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

// The lines of the record's body, each taken off the front in turn.
class Lines {
 public:
  static constexpr std::size_t kMostFields = 8;  // of an entry line
  using Fields = std::array<std::string_view, kMostFields>;

  explicit Lines(std::string_view text) : rest_(text) {}

  // The fields of the next line if it begins with `key` and has exactly
  // `count` fields after it, separated by one blank each.
  std::optional<Fields> Next(std::string_view key, std::size_t count) {
    const std::size_t end = rest_.find('\n');
    if (end == rest_.npos) return std::nullopt;
    std::string_view line = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    if (line.substr(0, key.size()) != key || line.size() == key.size() || line[key.size()] != ' ') {
      return std::nullopt;
    }
    line.remove_prefix(key.size() + 1);
    Fields fields;
    std::size_t found = 0;
    for (std::size_t blank; (blank = line.find(' ')) != line.npos; line.remove_prefix(blank + 1)) {
      if (found == count) return std::nullopt;
      fields[found++] = line.substr(0, blank);
    }
    if (found + 1 != count) return std::nullopt;
    fields[found] = line;
    return fields;
  }

  bool AtEnd() const { return rest_.empty(); }

 private:
  std::string_view rest_;
};

ParsedUndoRecord Damaged(std::string detail) {
  return {RecordFault::kDamaged, std::move(detail), {}};
}

std::optional<FileIdentity> ParseIdentity(std::string_view device, std::string_view inode) {
  const std::optional<std::uint64_t> d = ParseNumber(device);
  const std::optional<std::uint64_t> i = ParseNumber(inode);
  if (!d || !i) return std::nullopt;
  return FileIdentity{.device = *d, .inode = *i};
}

// The directory line's fields after the key: FILESYSTEM DEVICE INODE BORN
// PATH, or before version 4 DEVICE INODE PATH.
bool ParseDirectory(const Lines::Fields& fields, std::uint64_t version, UndoRecord& record) {
  const bool whole = version == kUndoRecordVersion;
  const std::size_t device = whole ? 1 : 0;
  std::optional<FileIdentity> directory = ParseIdentity(fields[device], fields[device + 1]);
  std::optional<std::string> path = DecodePath(fields[whole ? 4 : 2]);
  if (!directory || !path) return false;
  if (whole) {
    const std::optional<std::uint64_t> file_system = ParseNumber(fields[0]);
    const std::optional<std::uint64_t> born = ParseNumber(fields[3]);
    if (!file_system || !born) return false;
    directory->file_system = *file_system;
    directory->born = *born;
  }
  record.directory = *directory;
  record.directory_path = std::move(*path);
  return true;
}

// An entry line's fields after the key: OUTCOME DEVICE INODE SIZE MODIFIED
// BORN OLD NEW, or in version 2 DEVICE INODE OLD NEW.
std::optional<UndoEntry> ParseEntry(const Lines::Fields& fields, std::uint64_t version) {
  UndoEntry entry;
  std::size_t names = 2;
  if (version < kVersionWithRules) {
    const std::optional<FileIdentity> file = ParseIdentity(fields[0], fields[1]);
    if (!file) return std::nullopt;
    entry.file = *file;
  } else {
    const std::optional<Outcome> outcome = FromWord<Outcome>(fields[0], kOutcomeWords);
    std::optional<FileIdentity> file = ParseIdentity(fields[1], fields[2]);
    const std::optional<std::uint64_t> size = ParseNumber(fields[3]);
    const std::optional<std::uint64_t> modified = ParseNumber(fields[4]);
    const std::optional<std::uint64_t> born = ParseNumber(fields[5]);
    if (!outcome || !file || !size || !modified || !born) return std::nullopt;
    entry.outcome = *outcome;
    entry.file = *file;
    entry.file.size = *size;
    entry.file.modified = *modified;
    entry.file.born = *born;
    names = 6;
  }
  if (!IsDosName(fields[names]) || !IsDosName(fields[names + 1])) return std::nullopt;
  entry.old_name = fields[names];
  entry.new_name = fields[names + 1];
  return entry;
}

// The body: every line between the first and the checksum.
ParsedUndoRecord ParseBody(std::string_view body, std::uint64_t version) {
  const bool before = version < kVersionWithRules;
  ParsedUndoRecord parsed;
  UndoRecord& record = parsed.record;
  Lines lines(body);
  const auto directory = lines.Next("directory", version == kUndoRecordVersion ? 5 : 3);
  if (!directory) return Damaged("no directory line where it belongs");
  if (!ParseDirectory(*directory, version, record)) {
    return Damaged("the directory line is malformed");
  }

  if (!before) {
    const auto files = lines.Next("files", 1);
    const std::optional<IdentityRule> rule =
        files ? FromWord<IdentityRule>((*files)[0], kRuleWords) : std::nullopt;
    if (!rule) return Damaged("no files line where it belongs");
    record.rule = *rule;
    const auto written = lines.Next("written", 1);
    const std::optional<std::uint64_t> time = written ? ParseNumber((*written)[0]) : std::nullopt;
    if (!time) return Damaged("no written line where it belongs");
    record.written = *time;
  }

  const auto state = lines.Next("state", 1);
  const std::optional<RecordState> state_read =
      state ? FromWord<RecordState>((*state)[0], kStateWords) : std::nullopt;
  if (!state_read || (before && *state_read == RecordState::kPartlyUndone)) {
    return Damaged("no state line where it belongs");
  }
  record.state = *state_read;

  const auto entries = lines.Next("entries", 1);
  const std::optional<std::uint64_t> count = entries ? ParseNumber((*entries)[0]) : std::nullopt;
  if (!count || *count > static_cast<std::uint64_t>(kMaxNames)) {
    return Damaged("no entry count where it belongs");
  }
  for (std::uint64_t n = 1; n <= *count; ++n) {
    const auto fields = lines.Next("entry", before ? 4 : 8);
    const std::optional<UndoEntry> entry = fields ? ParseEntry(*fields, version) : std::nullopt;
    if (!entry) return Damaged("entry " + std::to_string(n) + " is malformed");
    record.entries.push_back(*entry);
  }
  if (!lines.AtEnd()) return Damaged("more lines than its entry count");
  return parsed;
}

}  // namespace

std::string SerializeUndoRecord(const UndoRecord& record) {
  std::string text;
  // Each field and its separator appended in place, to a text that never
  // moves: a record holds thousands of entry lines.
  const auto field = [&text](std::string_view word, char end = ' ') {
    text.append(word);
    text += end;
  };
  const auto number = [&text](std::uint64_t value, char end = ' ') {
    std::array<char, 20> digits;
    const char* const last = std::to_chars(digits.begin(), digits.end(), value).ptr;
    text.append(digits.data(), static_cast<std::size_t>(last - digits.data()));
    text += end;
  };
  text.reserve(256 + record.directory_path.size() * 3 + record.entries.size() * kLongestEntryLine);
  text.append(kFirstLine);
  number(kUndoRecordVersion, '\n');
  field("directory");
  number(record.directory.file_system);
  number(record.directory.device);
  number(record.directory.inode);
  number(record.directory.born);
  field(EncodePath(record.directory_path), '\n');
  field("files");
  field(WordOf(record.rule, kRuleWords), '\n');
  field("written");
  number(record.written, '\n');
  field("state");
  field(WordOf(record.state, kStateWords), '\n');
  field("entries");
  number(record.entries.size(), '\n');
  for (const UndoEntry& entry : record.entries) {
    field("entry");
    field(WordOf(entry.outcome, kOutcomeWords));
    number(entry.file.device);
    number(entry.file.inode);
    number(entry.file.size);
    number(entry.file.modified);
    number(entry.file.born);
    field(entry.old_name.view());
    field(entry.new_name.view(), '\n');
  }
  const std::string checksum = HashDigits(text);
  text.append(kChecksumLine);
  field(checksum, '\n');
  return text;
}

ParsedUndoRecord ParseUndoRecord(std::string_view text) {
  const std::size_t first_end = text.find('\n');
  if (text.substr(0, kFirstLine.size()) != kFirstLine || first_end == text.npos) {
    return Damaged("not an undo record");
  }
  const std::string_view version_digits =
      text.substr(kFirstLine.size(), first_end - kFirstLine.size());
  const std::optional<std::uint64_t> version = ParseNumber(version_digits);
  if (!version) return Damaged("not an undo record");
  if (*version > kUndoRecordVersion || *version < kOldestVersion) {
    return {RecordFault::kOtherVersion, "record version " + std::string(version_digits), {}};
  }

  // The checksum first: nothing of a record that fails it is believed.
  const std::size_t checksum_size = kChecksumLine.size() + kHashDigits + 1;
  if (text.size() < first_end + 1 + checksum_size) return Damaged("it is cut short");
  const std::size_t checksum_start = text.size() - checksum_size;
  const std::string_view checksum_line = text.substr(checksum_start);
  if (checksum_line.substr(0, kChecksumLine.size()) != kChecksumLine ||
      checksum_line.back() != '\n' || text[checksum_start - 1] != '\n') {
    return Damaged("it is cut short");
  }
  const std::string_view written = checksum_line.substr(kChecksumLine.size(), kHashDigits);
  if (written != HashDigits(text.substr(0, checksum_start))) {
    return Damaged("its checksum does not match");
  }
  return ParseBody(text.substr(first_end + 1, checksum_start - first_end - 1), *version);
}

std::uint64_t RecordTimeNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<std::uint64_t>(now.tv_sec) * 1000000000u +
         static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace tarvine
