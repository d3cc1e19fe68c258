// SPDX-License-Identifier: MIT
#include "undo/undo_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "testing/undo_records.h"
#include "undo/record_checksum.h"

namespace tarvine {
namespace {

// The checksum line for `text`, by a hash tested on its own.
std::string WithChecksum(const std::string& text) {
  // Sixteen hexadecimal digits and the NUL that snprintf writes after them.
  char digits[17];
  // The zeros of the width matter: a hash of 0x2a must come out as fourteen zeros and then "2a",
  // since the checksum line has a fixed form. The cast gives the argument exactly the type that
  // "%llx" reads.
  std::snprintf(digits, sizeof digits, "%016llx",
                static_cast<unsigned long long>(MurmurHash64A(text)));
  // The hash is taken of `text` alone, before this line is joined to it, as the checksum covers
  // only the bytes that come before its own line.
  return text + "checksum " + digits + "\n";
}

// Kept apart from the body so that a test can put another first line before the same body, or
// another body after this line.
const std::string kHeader = "tarvine undo record 4\n";
// The text of the record TwoEntries() builds, without its checksum line; change the two together.
// In the path, the blank, the line feed and the percent sign become %20, %0A and %25. The three
// zeros in each entry are its size, modified and born, which the entries in TwoEntries() do not
// set.
const std::string kBody =
    "directory 3735928559 2049 131075 1798858700000000000 /home/ann/My%20Photos%0A%25\n"
    "files inode\n"
    "written 1798858800000000000\n"
    "state pending\n"
    "entries 2\n"
    "entry renamed 2049 7 0 0 0 A.TXT XA.TXT\n"
    "entry planned 2049 8 0 0 0 b.txt Xb.txt\n";

using testing::MakeUndoEntry;
using testing::MakeUndoRecord;

// The path holds the bytes that need an escape, a blank, a line feed and "%", so that each test
// using this record passes through the escaping too. The second entry names no outcome and is
// written as "planned".
UndoRecord TwoEntries() {
  return MakeUndoRecord(
      {.device = 2049, .inode = 131075, .born = 1798858700000000000u, .file_system = 3735928559u},
      "/home/ann/My Photos\n%",
      {MakeUndoEntry("A.TXT", "XA.TXT", {2049, 7}, Outcome::kRenamed),
       MakeUndoEntry("b.txt", "Xb.txt", {2049, 8})},
      IdentityRule::kInode, 1798858800000000000u);
}

// Compares with a fixed text, since a round trip alone would still pass if the writer and the
// parser changed in the same way, and records already on disk would then no longer be read.
TEST(UndoRecordTest, WritesTheDocumentedText) {
  // The checksum worked out by a separate implementation of MurmurHash64A.
  EXPECT_EQ(kHeader + kBody + "checksum bbdcb9a403e96477\n", SerializeUndoRecord(TwoEntries()));
}

// A run made before an update can still be taken back. Version 3: on a
// file system of no identity, the directory's birth not known. Version 2:
// besides told by inode, at no known time, every entry as planned.
TEST(UndoRecordTest, ReadsRecordsOfTheVersionsBefore) {
  // The short form that both old versions share: device, inode and path, with neither a file
  // system nor a birth. The expected records below therefore leave those two unset.
  const std::string directory = "directory 2049 131075 /home/ann/My%20Photos%0A%25\n";
  struct Case {
    std::string name;
    std::string text;
    UndoRecord record;
  };
  // The version 3 entry has five different numbers, 2049, 7, 12, 13 and 14, so that two fields
  // read in the wrong order would show. Version 2 gives only device and inode, and the expected
  // record has 0 for `written`.
  const Case cases[] = {
      {"version 3",
       "tarvine undo record 3\n" + directory +
           "files kept\nwritten 7\nstate partial\nentries 1\n"
           "entry left 2049 7 12 13 14 A.TXT XA.TXT\n",
       MakeUndoRecord({2049, 131075}, "/home/ann/My Photos\n%",
                      {MakeUndoEntry("A.TXT", "XA.TXT", {2049, 7, 12, 13, 14}, Outcome::kLeft)},
                      IdentityRule::kKeptFacts, 7, RecordState::kPartlyUndone)},
      {"version 2",
       "tarvine undo record 2\n" + directory +
           "state undone\nentries 2\nentry 2049 7 A.TXT XA.TXT\nentry 2049 8 b.txt Xb.txt\n",
       MakeUndoRecord({2049, 131075}, "/home/ann/My Photos\n%",
                      {MakeUndoEntry("A.TXT", "XA.TXT", {2049, 7}),
                       MakeUndoEntry("b.txt", "Xb.txt", {2049, 8})},
                      IdentityRule::kInode, 0, RecordState::kUndone)},
  };
  for (const Case& c : cases) {
    const ParsedUndoRecord parsed = ParseUndoRecord(WithChecksum(c.text));
    // An ASSERT, since the record means something only where there is no fault; comparing it after
    // a fault would only add noise.
    ASSERT_EQ(RecordFault::kNone, parsed.fault) << "case " << c.name << ": " << parsed.detail;
    EXPECT_EQ(c.record, parsed.record) << "case " << c.name;
  }
  // Replaces the first place where `from` stands and hashes the result anew, so that the refusal
  // comes from the form and not from a checksum that no longer matches. `from` must occur in
  // `text`: otherwise find gives npos, and replace throws.
  const auto damaged = [](std::string text, std::string_view from, std::string_view to) {
    text.replace(text.find(from), from.size(), to);
    return ParseUndoRecord(WithChecksum(text)).fault;
  };
  // Each in its own form only.
  EXPECT_EQ(RecordFault::kDamaged, damaged(cases[1].text, "undone", "partial"));
  EXPECT_EQ(RecordFault::kDamaged,
            damaged(cases[0].text, "directory 2049", "directory 0 2049 131075 0"));
  // With the file system's number taken out, three numbers stand before the path where version 4
  // needs four.
  EXPECT_EQ(RecordFault::kDamaged, damaged(kHeader + kBody, "directory 3735928559", "directory"));
}

TEST(UndoRecordTest, ReadsBackExactlyWhatItWrote) {
  // Starts at 1, as a path never holds NUL. The counter is an int because an unsigned char could
  // not reach 256 and the loop would not end.
  std::string every_byte;
  for (int byte = 1; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  struct Case {
    std::string name;
    UndoRecord record;
  };
  // A record must hold only what the text has a place for, or it would not compare equal once read
  // back. In the largest numbers, the directory's size and modified are therefore 0, for the
  // directory line has neither, and so the entry leaves its file system unset.
  const Case cases[] = {
      {"two entries", TwoEntries()},
      {"undone, no entries",
       MakeUndoRecord({0, 0}, "/", {}, IdentityRule::kInode, 0, RecordState::kUndone)},
      {"partly undone, told by what is kept",
       MakeUndoRecord({5, 6}, "/media/card/DCIM",
                      {MakeUndoEntry("A", "B", {0, 0, 12, 1798858800000000000u, 0}, Outcome::kLeft),
                       MakeUndoEntry("C", "D", {0, 0, 0, 1, 2}, Outcome::kRefused)},
                      IdentityRule::kKeptFacts, 7, RecordState::kPartlyUndone)},
      {"a path of every byte but NUL",
       MakeUndoRecord({1, 2}, every_byte, {MakeUndoEntry("A", "B", {3, 4})})},
      {"the largest numbers",
       MakeUndoRecord(
           {UINT64_MAX, UINT64_MAX, 0, 0, UINT64_MAX, UINT64_MAX}, "/x",
           {MakeUndoEntry("A.B", "C.D", {UINT64_MAX, 0, UINT64_MAX, UINT64_MAX, UINT64_MAX})},
           IdentityRule::kInode, UINT64_MAX)},
  };
  // The count of line feeds is worked out from the form: first line, directory, files, written,
  // state, entries and checksum make 7, and each entry adds one, so the record of two entries has
  // 9. A line feed in the path that was written raw would make the count too high.
  for (const Case& c : cases) {
    const std::string text = SerializeUndoRecord(c.record);
    const ParsedUndoRecord parsed = ParseUndoRecord(text);
    ASSERT_EQ(RecordFault::kNone, parsed.fault) << "case " << c.name << ": " << parsed.detail;
    EXPECT_EQ(c.record, parsed.record) << "case " << c.name;
    // One line per field, whatever bytes the path holds.
    EXPECT_EQ(7 + c.record.entries.size(),
              static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')))
        << "case " << c.name;
  }
}

TEST(UndoRecordTest, TheMostEntriesARunCanHaveStillRead) {
  UndoRecord record = MakeUndoRecord({1, 2}, "/d", {});
  // Copies of one entry are enough, as the parser does not ask that names or files differ from
  // entry to entry. The count is kMaxNames itself, so the limit must be inclusive.
  record.entries.resize(kMaxNames, MakeUndoEntry("A.TXT", "XA.TXT", {1, 3}));
  EXPECT_EQ(RecordFault::kNone, ParseUndoRecord(SerializeUndoRecord(record)).fault);
}

// A record cut short or with any byte changed is refused whole: the last
// line is the checksum, so even a cut at a line's end is seen.
TEST(UndoRecordTest, RefusesEveryCutAndEveryChangedByte) {
  const std::string text = SerializeUndoRecord(TwoEntries());
  // From the empty text up to the one that lacks only its last line feed; the whole text is left
  // out.
  for (std::size_t size = 0; size < text.size(); ++size) {
    EXPECT_EQ(RecordFault::kDamaged, ParseUndoRecord(text.substr(0, size)).fault)
        << "cut to " << size;
  }
  // Starts after the first line, because a change there can make another version of it: the "4"
  // with its lowest bit turned is "5", which is kOtherVersion and not kDamaged.
  for (std::size_t i = kHeader.size(); i < text.size(); ++i) {
    std::string changed = text;
    // Turning one bit gives a different byte whatever the byte was, so no round of the loop tests
    // an unchanged text. The checksum's own digits are among the bytes changed.
    changed[i] = static_cast<char>(changed[i] ^ 0x01);
    EXPECT_EQ(RecordFault::kDamaged, ParseUndoRecord(changed).fault) << "byte " << i;
  }
  // Nothing may follow the checksum line, not even an empty line.
  EXPECT_EQ(RecordFault::kDamaged, ParseUndoRecord(text + "\n").fault);
}

// With a checksum that matches, as a hand edit that recomputes it would
// have: the content itself must be exactly the written form.
TEST(UndoRecordTest, RefusesContentNotInTheWrittenForm) {
  struct Case {
    std::string name;
    // Without the first line and the checksum, both of which the loop below adds.
    std::string body;
  };
  // The lines after the directory's, in their place.
  const std::string files = "files inode\nwritten 1\n";
  // Correct as far as it goes, so that a case built on it can be refused only for its entries.
  const std::string head = "directory 0 1 2 0 /d\n" + files + "state pending\n";
  // Each case departs from the written form in its own place. The number too large is
  // 18446744073709551616, one more than 64 bits hold. "%41" would decode to "A", but that byte is
  // written plain, so accepting it would give one path two spellings; "%0a" fails likewise for its
  // lower-case digit.
  const Case cases[] = {
      {"no lines", ""},
      {"leading zero", "directory 0 02049 131075 0 /d\n" + files + "state pending\nentries 0\n"},
      {"leading zero in the file system",
       "directory 07 1 2 0 /d\n" + files + "state pending\nentries 0\n"},
      {"sign in the birth", "directory 0 1 2 +5 /d\n" + files + "state pending\nentries 0\n"},
      {"a directory line of version 3",
       "directory 1 2 /d\n" + files + "state pending\nentries 0\n"},
      {"sign", "directory 0 +2049 131075 0 /d\n" + files + "state pending\nentries 0\n"},
      {"number too large",
       "directory 0 18446744073709551616 1 0 /d\n" + files + "state pending\nentries 0\n"},
      {"two blanks", "directory 0 2049  131075 0 /d\n" + files + "state pending\nentries 0\n"},
      {"trailing blank", "directory 0 2049 131075 0 /d \n" + files + "state pending\nentries 0\n"},
      {"empty path", "directory 0 2049 131075 0 \n" + files + "state pending\nentries 0\n"},
      {"NUL in the path", "directory 0 1 2 0 /a%00b\n" + files + "state pending\nentries 0\n"},
      {"escape of a plain byte", "directory 0 1 2 0 /%41\n" + files + "state pending\nentries 0\n"},
      {"lower-case escape", "directory 0 1 2 0 /%0a\n" + files + "state pending\nentries 0\n"},
      {"escape cut short", "directory 0 1 2 0 /%0\n" + files + "state pending\nentries 0\n"},
      {"raw byte above 127",
       "directory 0 1 2 0 /\xc3\xa9\n" + files + "state pending\nentries 0\n"},
      {"no files line", "directory 0 1 2 0 /d\nwritten 1\nstate pending\nentries 0\n"},
      {"unknown rule", "directory 0 1 2 0 /d\nfiles name\nwritten 1\nstate pending\nentries 0\n"},
      {"no written line", "directory 0 1 2 0 /d\nfiles inode\nstate pending\nentries 0\n"},
      {"unknown state", "directory 0 1 2 0 /d\n" + files + "state done\nentries 0\n"},
      {"fields out of order", "state pending\ndirectory 0 1 2 0 /d\n" + files + "entries 0\n"},
      {"fewer entries than counted", head + "entries 2\nentry planned 1 3 0 0 0 A B\n"},
      {"more entries than counted", head + "entries 0\nentry planned 1 3 0 0 0 A B\n"},
      {"more entries than a run can have", head + "entries 3001\n"},
      {"unknown outcome", head + "entries 1\nentry moved 1 3 0 0 0 A B\n"},
      {"an entry of the version before", head + "entries 1\nentry 1 3 A B\n"},
      {"old name no 8.3 name", head + "entries 1\nentry planned 1 3 0 0 0 ../A B\n"},
      {"new name no 8.3 name", head + "entries 1\nentry planned 1 3 0 0 0 A LONGNAME.TEXT\n"},
      {"new name with a path", head + "entries 1\nentry planned 1 3 0 0 0 A /etc/B\n"},
      {"a third name", head + "entries 1\nentry planned 1 3 0 0 0 A B C\n"},
      {"line without its end", head + "entries 0"},
      {"carriage return", "directory 0 1 2 0 /d\r\n" + files + "state pending\nentries 0\n"},
  };
  for (const Case& c : cases) {
    const ParsedUndoRecord parsed = ParseUndoRecord(WithChecksum(kHeader + c.body));
    EXPECT_EQ(RecordFault::kDamaged, parsed.fault) << "case " << c.name;
    // Every refusal must also say what is wrong, as the detail is what explains the fault in
    // words.
    EXPECT_FALSE(parsed.detail.empty()) << "case " << c.name;
  }
  // The same first line and checksum with a good body are accepted, which shows that the refusals
  // above come from the bodies.
  EXPECT_EQ(RecordFault::kNone, ParseUndoRecord(WithChecksum(kHeader + kBody)).fault);
}

TEST(UndoRecordTest, TellsARecordOfAnotherVersionFromADamagedOne) {
  struct Case {
    std::string text;
    RecordFault fault;
  };
  // None of these has a checksum line, so a case that gives kOtherVersion shows that the version
  // is judged from the first line alone. Version 3 can be read, so what follows it must be right
  // and is not. "04" is no number in the written form, and "4" without its line feed is a line cut
  // short: both are damage, not another version.
  const Case cases[] = {
      {"tarvine undo record 5\nanything at all", RecordFault::kOtherVersion},
      {"tarvine undo record 1\n" + kBody, RecordFault::kOtherVersion},
      {"tarvine undo record 0\n", RecordFault::kOtherVersion},
      {"tarvine undo record 04\n" + kBody, RecordFault::kDamaged},
      {"tarvine undo record 3\nanything at all", RecordFault::kDamaged},
      {"tarvine undo record x\n", RecordFault::kDamaged},
      {"tarvine undo record 4", RecordFault::kDamaged},
      {"tarvine undo journal 4\n" + kBody, RecordFault::kDamaged},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.fault, ParseUndoRecord(c.text).fault) << "case " << c.text;
  }
  // The detail names the version found, so the message can tell which one the program cannot read.
  EXPECT_EQ("record version 5", ParseUndoRecord(cases[0].text).detail);
}

}  // namespace
}  // namespace tarvine
