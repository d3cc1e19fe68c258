// SPDX-License-Identifier: MIT
#include "command/undo_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "command/record_checksum.h"

namespace tarvine {
namespace {

// The checksum line for `text`, by a hash tested on its own.
std::string WithChecksum(const std::string& text) {
  // Sixteen digits and the NUL that snprintf writes after them.
  char digits[17];
  // The zero padding keeps the field at 16 digits when the hash is small: the record below has a
  // checksum that starts with "01", and without padding it would come out one digit short. The
  // cast matches the argument to %llx whichever type std::uint64_t is.
  std::snprintf(digits, sizeof digits, "%016llx",
                static_cast<unsigned long long>(MurmurHash64A(text)));
  // The checksum gets a line of its own only if `text` ends with a line feed. The case "line
  // without its end" uses this: its last line becomes "entries 0checksum ...".
  return text + "checksum " + digits + "\n";
}

const std::string kHeader = "tarvine undo record 2\n";
// The path line shows all three kinds of escape at once: the blank is %20, the line feed %0A and
// the percent sign %25.
const std::string kBody =
    "directory 2049 131075 /home/ann/My%20Photos%0A%25\n"
    "state pending\n"
    "entries 2\n"
    "entry 2049 7 A.TXT XA.TXT\n"
    "entry 2049 8 b.txt Xb.txt\n";

// The record that kHeader + kBody describes. An entry here gives its names first and its file
// last, while its line in the text puts DEVICE and INODE before the names.
UndoRecord TwoEntries() {
  return {{2049, 131075},
          "/home/ann/My Photos\n%",
          false,
          {{"A.TXT", "XA.TXT", {2049, 7}}, {"b.txt", "Xb.txt", {2049, 8}}}};
}

// The expected checksum is a literal, not a call of WithChecksum, so an error in the program's own
// hash cannot hide by appearing on both sides.
TEST(UndoRecordTest, WritesTheDocumentedText) {
  // The checksum worked out by a separate implementation of MurmurHash64A.
  EXPECT_EQ(kHeader + kBody + "checksum 01d69b479d8f6d00\n", SerializeUndoRecord(TwoEntries()));
}

// A run made before the checksum changed can still be taken back.
TEST(UndoRecordTest, ReadsARecordOfTheVersionBeforeByItsOwnChecksum) {
  const std::string text = "tarvine undo record 1\n" + kBody;
  // The checksum worked out by hand from the FNV-1a definition.
  const ParsedUndoRecord parsed = ParseUndoRecord(text + "checksum 450982c0e99170f3\n");
  ASSERT_EQ(RecordFault::kNone, parsed.fault) << parsed.detail;
  // The version is no part of UndoRecord, so the old text must give a record equal to the one that
  // a version 2 text gives.
  EXPECT_EQ(TwoEntries(), parsed.record);
  // The version in the first line picks the hash: a version 1 record with a MurmurHash64A checksum
  // is refused, even though that checksum fits its bytes.
  EXPECT_EQ(RecordFault::kDamaged, ParseUndoRecord(WithChecksum(text)).fault);
}

TEST(UndoRecordTest, ReadsBackExactlyWhatItWrote) {
  std::string every_byte;
  // The counter is an int because an unsigned char could never reach 256 and the loop would not
  // end. It starts at 1 because a path holds no NUL.
  for (int byte = 1; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  struct Case {
    std::string name;
    UndoRecord record;
  };
  const Case cases[] = {
      {"two entries", TwoEntries()},
      {"undone, no entries", {{0, 0}, "/", true, {}}},
      {"a path of every byte but NUL", {{1, 2}, every_byte, false, {{"A", "B", {3, 4}}}}},
      {"the largest numbers",
       {{UINT64_MAX, UINT64_MAX}, "/x", false, {{"A.B", "C.D", {UINT64_MAX, 0}}}}},
  };
  for (const Case& c : cases) {
    const std::string text = SerializeUndoRecord(c.record);
    const ParsedUndoRecord parsed = ParseUndoRecord(text);
    ASSERT_EQ(RecordFault::kNone, parsed.fault) << "case " << c.name << ": " << parsed.detail;
    EXPECT_EQ(c.record, parsed.record) << "case " << c.name;
    // One line per field, whatever bytes the path holds.
    EXPECT_EQ(5 + c.record.entries.size(),
              static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')))
        << "case " << c.name;
  }
}

TEST(UndoRecordTest, TheMostEntriesARunCanHaveStillRead) {
  UndoRecord record{{1, 2}, "/d", false, {}};
  // Copies of one entry are enough, since only their number matters here. The other side of the
  // limit, a count of 3001, is among the refused contents below.
  record.entries.resize(kMaxUndoEntries, {"A.TXT", "XA.TXT", {1, 3}});
  EXPECT_EQ(RecordFault::kNone, ParseUndoRecord(SerializeUndoRecord(record)).fault);
}

// A record cut short or with any byte changed is refused whole: the last
// line is the checksum, so even a cut at a line's end is seen.
TEST(UndoRecordTest, RefusesEveryCutAndEveryChangedByte) {
  const std::string text = SerializeUndoRecord(TwoEntries());
  // The last size leaves out just the final line feed, so a checksum line with all its digits but
  // no end must be refused too.
  for (std::size_t size = 0; size < text.size(); ++size) {
    EXPECT_EQ(RecordFault::kDamaged, ParseUndoRecord(text.substr(0, size)).fault)
        << "cut to " << size;
  }
  // The header is left out because a changed byte there can be a different fault: "2" with its
  // lowest bit flipped is "3", which makes the text a record of another version, not a damaged
  // one.
  for (std::size_t i = kHeader.size(); i < text.size(); ++i) {
    std::string changed = text;
    changed[i] = static_cast<char>(changed[i] ^ 0x01);
    EXPECT_EQ(RecordFault::kDamaged, ParseUndoRecord(changed).fault) << "byte " << i;
  }
  EXPECT_EQ(RecordFault::kDamaged, ParseUndoRecord(text + "\n").fault);
}

// With a checksum that matches, as a hand edit that recomputes it would
// have: the content itself must be exactly the written form.
TEST(UndoRecordTest, RefusesContentNotInTheWrittenForm) {
  struct Case {
    std::string name;
    std::string body;
  };
  // Each body breaks one rule of the text. 18446744073709551616 is 2^64, one more than a 64-bit
  // number holds, and %41 stands for "A", which must be written plainly.
  const Case cases[] = {
      {"no lines", ""},
      {"leading zero", "directory 02049 131075 /d\nstate pending\nentries 0\n"},
      {"sign", "directory +2049 131075 /d\nstate pending\nentries 0\n"},
      {"number too large", "directory 18446744073709551616 1 /d\nstate pending\nentries 0\n"},
      {"two blanks", "directory 2049  131075 /d\nstate pending\nentries 0\n"},
      {"trailing blank", "directory 2049 131075 /d \nstate pending\nentries 0\n"},
      {"empty path", "directory 2049 131075 \nstate pending\nentries 0\n"},
      {"NUL in the path", "directory 1 2 /a%00b\nstate pending\nentries 0\n"},
      {"escape of a plain byte", "directory 1 2 /%41\nstate pending\nentries 0\n"},
      {"lower-case escape", "directory 1 2 /%0a\nstate pending\nentries 0\n"},
      {"escape cut short", "directory 1 2 /%0\nstate pending\nentries 0\n"},
      {"raw byte above 127", "directory 1 2 /\xc3\xa9\nstate pending\nentries 0\n"},
      {"unknown state", "directory 1 2 /d\nstate done\nentries 0\n"},
      {"fields out of order", "state pending\ndirectory 1 2 /d\nentries 0\n"},
      {"fewer entries than counted",
       "directory 1 2 /d\nstate pending\nentries 2\n"
       "entry 1 3 A B\n"},
      {"more entries than counted",
       "directory 1 2 /d\nstate pending\nentries 0\n"
       "entry 1 3 A B\n"},
      {"more entries than a run can have", "directory 1 2 /d\nstate pending\nentries 3001\n"},
      {"old name no 8.3 name",
       "directory 1 2 /d\nstate pending\nentries 1\n"
       "entry 1 3 ../A B\n"},
      {"new name no 8.3 name",
       "directory 1 2 /d\nstate pending\nentries 1\n"
       "entry 1 3 A LONGNAME.TEXT\n"},
      {"new name with a path",
       "directory 1 2 /d\nstate pending\nentries 1\n"
       "entry 1 3 A /etc/B\n"},
      {"a third name", "directory 1 2 /d\nstate pending\nentries 1\nentry 1 3 A B C\n"},
      {"line without its end", "directory 1 2 /d\nstate pending\nentries 0"},
      {"carriage return", "directory 1 2 /d\r\nstate pending\nentries 0\n"},
  };
  for (const Case& c : cases) {
    const ParsedUndoRecord parsed = ParseUndoRecord(WithChecksum(kHeader + c.body));
    EXPECT_EQ(RecordFault::kDamaged, parsed.fault) << "case " << c.name;
    EXPECT_FALSE(parsed.detail.empty()) << "case " << c.name;
  }
  // The same helper with a good body must pass. Otherwise a wrong header or checksum from the
  // helper could be what refuses all the cases above.
  EXPECT_EQ(RecordFault::kNone, ParseUndoRecord(WithChecksum(kHeader + kBody)).fault);
}

TEST(UndoRecordTest, TellsARecordOfAnotherVersionFromADamagedOne) {
  struct Case {
    std::string text;
    RecordFault fault;
  };
  // Another version counts only when its line is complete and its number is in the written form:
  // "3" with a line feed is a version, while "01", "x" and a "3" without its line feed are damage.
  // What follows the line does not matter.
  const Case cases[] = {
      {"tarvine undo record 3\nanything at all", RecordFault::kOtherVersion},
      {"tarvine undo record 0\n", RecordFault::kOtherVersion},
      {"tarvine undo record 01\n" + kBody, RecordFault::kDamaged},
      {"tarvine undo record x\n", RecordFault::kDamaged},
      {"tarvine undo record 3", RecordFault::kDamaged},
      {"tarvine undo journal 1\n" + kBody, RecordFault::kDamaged},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.fault, ParseUndoRecord(c.text).fault) << "case " << c.text;
  }
  // The detail must name the version number found, which the fault alone does not tell.
  EXPECT_EQ("record version 3", ParseUndoRecord(cases[0].text).detail);
}

}  // namespace
}  // namespace tarvine
