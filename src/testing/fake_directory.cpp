// SPDX-License-Identifier: MIT
#include "testing/fake_directory.h"

#include <algorithm>

#include "directory/dos_names.h"
#include "testing/dos_name_helpers.h"

namespace tarvine::testing {

// Plays DOS's file services over a list of names in memory. FindFirst keeps the mask and restarts
// the scan that FindNext resumes through Advance, so a search must begin with FindFirst. Rename
// edits the same list in place, so a scan under way meets a new name only if its entry lies ahead.
// Each call is logged before a failure set by the test can end it.
DosError FakeDirectory::FindFirst(std::string_view mask, SearchRecord& record) {
  Log("FindFirst " + std::string(mask));
  if (find_first_failure_ != DosError::kNone) return find_first_failure_;
  if (!IsValidMask(mask)) return DosError::kPathNotFound;
  mask_ = DosMask(mask);
  next_ = 0;
  find_next_calls_ = 0;
  return Advance(record);
}

void FakeDirectory::Log(std::string call) {
  if (call_observer_) call_observer_();
  log_.push_back(std::move(call));
}

DosError FakeDirectory::FindNext(SearchRecord& record) {
  Log("FindNext");
  // FindFirst resets this count when it starts a scan, so a failure set for call 2 strikes the
  // second FindNext of each search.
  if (const auto failure = find_next_failures_.find(++find_next_calls_);
      failure != find_next_failures_.end()) {
    return failure->second;
  }
  return Advance(record);
}

DosError FakeDirectory::Advance(SearchRecord& record) {
  while (next_ < entries_.size()) {
    const std::string& name = entries_[next_++];
    if (IsDosName(name) && MaskMatches(mask_, name)) {
      record.name = name;
      return DosError::kNone;
    }
  }
  return DosError::kNoMoreFiles;
}

DosError FakeDirectory::Rename(std::string_view old_name, std::string_view new_name) {
  ++rename_calls_;
  Log("Rename " + std::string(old_name) + " " + std::string(new_name));
  if (const auto refusal = refusals_.find(std::string(old_name)); refusal != refusals_.end()) {
    return refusal->second;
  }
  if (!IsDosName(new_name)) return DosError::kAccessDenied;
  const Text<12> folded_new = FoldCase(new_name);
  // The entry being renamed is compared too, so a change of case alone is denied.
  if (std::any_of(entries_.begin(), entries_.end(), [&](const std::string& entry) {
        return IsDosName(entry) && FoldCase(entry) == folded_new;
      })) {
    return DosError::kAccessDenied;
  }
  const auto entry = std::find(entries_.begin(), entries_.end(), old_name);
  if (entry == entries_.end()) return DosError::kFileNotFound;
  *entry = new_name;
  return DosError::kNone;
}

}  // namespace tarvine::testing
