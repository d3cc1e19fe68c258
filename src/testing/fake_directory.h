// SPDX-License-Identifier: MIT
// An in-memory directory for tests: entries in a chosen order, DOS's rules
// for names, masks and renames, a log of every call, and failures on demand.
#ifndef TARVINE_TESTING_FAKE_DIRECTORY_H_
#define TARVINE_TESTING_FAKE_DIRECTORY_H_

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "directory/dos_files.h"
#include "directory/dos_names.h"

namespace tarvine::testing {

class FakeDirectory : public DosFiles {
 public:
  FakeDirectory() = default;
  explicit FakeDirectory(std::vector<std::string> entries) : entries_(std::move(entries)) {}

  // The entries in directory order, with their current names. Entries that
  // are no valid 8.3 name exist on disk but are never listed.
  const std::vector<std::string>& entries() const { return entries_; }
  // Every call as "FindFirst MASK", "FindNext" or "Rename OLD NEW".
  const std::vector<std::string>& log() const { return log_; }
  int rename_calls() const { return rename_calls_; }

  // Called as each call begins.
  void set_call_observer(std::function<void()> observer) { call_observer_ = std::move(observer); }
  void RefuseRename(const std::string& old_name, DosError code) { refusals_[old_name] = code; }
  void FailFindFirst(DosError code) { find_first_failure_ = code; }
  // The `call`-th FindNext (counted from 1) fails with `code`.
  void FailFindNext(int call, DosError code) { find_next_failures_[call] = code; }

  DosError FindFirst(std::string_view mask, SearchRecord& record) override;
  DosError FindNext(SearchRecord& record) override;
  DosError Rename(std::string_view old_name, std::string_view new_name) override;

 private:
  DosError Advance(SearchRecord& record);
  void Log(std::string call);

  std::function<void()> call_observer_;
  std::vector<std::string> entries_;
  std::vector<std::string> log_;
  std::map<std::string, DosError> refusals_;
  DosError find_first_failure_ = DosError::kNone;
  std::map<int, DosError> find_next_failures_;
  int find_next_calls_ = 0;
  int rename_calls_ = 0;
  DosMask mask_{""};
  std::size_t next_ = 0;
};

}  // namespace tarvine::testing

#endif  // TARVINE_TESTING_FAKE_DIRECTORY_H_
