// SPDX-License-Identifier: MIT
// A whole run on the fake platform with a fuzzed command line and a fuzzed
// directory. The input is text: the first line holds the command words, each
// further line names an entry, and a line "!NAME CODE" makes the directory
// refuse to rename NAME with the DOS error CODE.
//
// Whatever the input, the run must keep the program's promises: it ends
// once, by an exit code that matches the screen it shows; no entry is lost,
// doubled or replaced; every entry renamed has a valid 8.3 name that no
// other entry has, ignoring case, and keeps its extension if it had one; and
// nothing is renamed unless the run gets as far as renaming.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "directory/dos_names.h"
#include "require.h"
#include "testing/dos_name_helpers.h"
#include "testing/fake_platform.h"
#include "testing/screen_text.h"

namespace {

using namespace tarvine;

struct FuzzedRun {
  std::vector<std::string> words;
  std::vector<std::string> entries;
  std::vector<std::pair<std::string, int>> refusals;
};

FuzzedRun Parse(const std::string& input) {
  FuzzedRun run;
  std::istringstream lines(input);
  std::string line;
  std::getline(lines, line);
  std::istringstream words(line);
  for (std::string word; words >> word;) run.words.push_back(word);
  while (std::getline(lines, line)) {
    if (line.size() > 2 && line.front() == '!' && line.find(' ') != std::string::npos) {
      const std::size_t blank = line.rfind(' ');
      // Code 0 would be a refusal that reports success.
      const int code = std::atoi(line.c_str() + blank + 1) & 0xFF;
      run.refusals.emplace_back(line.substr(1, blank - 1), code == 0 ? 5 : code);
    } else if (std::find(run.entries.begin(), run.entries.end(), line) == run.entries.end()) {
      run.entries.push_back(line);  // a directory holds each name once
    }
  }
  return run;
}

std::string Extension(const std::string& name) {
  const std::size_t stop = name.find('.');
  return stop == std::string::npos ? "" : name.substr(stop);
}

bool Contains(const std::vector<std::string>& rows, const std::string& text) {
  return std::any_of(rows.begin(), rows.end(),
                     [&](const std::string& row) { return row.find(text) != row.npos; });
}

// Replays the renames asked for on the entries as they were. A run renames
// each entry at most once, so a rename took effect when its entry ends under
// the new name; at that moment no other entry may have had the name. A
// rename to the entry's own name (NEW can build it) leaves the entry where
// it was, refused as the name is taken, and counts as no rename.
int CheckRenames(const FuzzedRun& run, const testing::FakeDirectory& directory) {
  const std::vector<std::string>& after = directory.entries();
  REQUIRE(after.size() == run.entries.size(), "no entry lost or added");
  std::vector<std::string> now = run.entries;
  int renamed = 0;
  for (const std::string& call : directory.log()) {
    if (!call.starts_with("Rename ")) continue;
    const std::size_t blank = call.find(' ', 7);
    const std::string old_name = call.substr(7, blank - 7);
    const std::string new_name = call.substr(blank + 1);
    const auto entry = std::find(now.begin(), now.end(), old_name);
    REQUIRE(entry != now.end(), "the entry to rename exists");
    const auto i = static_cast<std::size_t>(entry - now.begin());
    if (after[i] != new_name || old_name == new_name) continue;
    REQUIRE(IsDosName(new_name), "a valid 8.3 name");
    // A full stop in the added text may give an entry without extension one.
    REQUIRE(Extension(old_name).empty() || Extension(new_name) == Extension(old_name),
            "an extension kept");
    REQUIRE(std::none_of(now.begin(), now.end(),
                         [&](const std::string& other) {
                           return IsDosName(other) &&
                                  testing::FoldCase(other) == testing::FoldCase(new_name);
                         }),
            "no entry has the name, ignoring case");
    *entry = new_name;
    ++renamed;
  }
  REQUIRE(now == after, "every change was a rename asked for");
  return renamed;
}

// The number a progress row shows after its label, or -1.
int CountOn(const std::string& row, const std::string& label) {
  const std::size_t at = row.find(label);
  return at == std::string::npos ? -1 : std::atoi(row.c_str() + at + label.size());
}

void CheckScreen(int exit_code, int rename_calls, int renamed, const Console& console) {
  const std::vector<std::string> rows = testing::ScreenRows(console);
  const bool help = rows[0].find("Help Screen!") != std::string::npos;
  const bool nothing_to_rename = Contains(rows, "Not Found: ") || Contains(rows, "Too Many: ");
  const int matched = CountOn(rows[1], "Reading Files: ");
  switch (exit_code) {
    case 0:
    case 1:
      REQUIRE(matched > 0 && CountOn(rows[3], "Renaming Files: ") == matched,
              "every entry read was handled");
      REQUIRE(
          exit_code == 0 ? rows[4].empty() : CountOn(rows[4], "Not Renamed: ") == matched - renamed,
          "refusals reported on row 5");
      REQUIRE((exit_code == 0) == (renamed == matched), "exit code 1 for refusals");
      break;
    case 2:
      REQUIRE(help && !nothing_to_rename, "the help screen for the command line");
      break;
    case 3:
      REQUIRE(help && nothing_to_rename, "the help screen for the mask");
      break;
    case 4:
      REQUIRE(rows[1].find("Program Terminated") != std::string::npos, "the name-too-long screen");
      break;
    default:
      REQUIRE(false, "an exit code of 0 to 4");
  }
  REQUIRE(exit_code <= 1 || rename_calls == 0, "no rename asked for before an error screen");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const FuzzedRun run = Parse(std::string(reinterpret_cast<const char*>(data), size));
  testing::FakePlatform platform(run.entries);
  for (const auto& [name, code] : run.refusals) {
    platform.directory().RefuseRename(name, static_cast<DosError>(code));
  }
  const RunResult result = platform.Run(run.words);
  REQUIRE(result.signal == 0, "no signal");
  REQUIRE(platform.end_runs() == 1, "the run ends once");
  const int renamed = CheckRenames(run, platform.directory());
  CheckScreen(result.exit_code, platform.directory().rename_calls(), renamed, platform.console());
  return 0;
}
