// SPDX-License-Identifier: MIT
// An error the system gave, in the system's own number: errno on Linux,
// GetLastError on Windows. It is what crosses from a system's side of a
// service to the layers above it, which ask it the questions they need
// rather than compare numbers of one system. A record of each rename keeps
// one, so it holds the number alone; its text is asked of the system only
// when it is told.
#ifndef TARVINE_DIRECTORY_SYSTEM_ERROR_H_
#define TARVINE_DIRECTORY_SYSTEM_ERROR_H_

#include <string>

#include "directory/dos_error.h"

namespace tarvine {

struct SystemError {
  int number = 0;  // 0 for none

  bool failed() const { return number != 0; }
  // The code DOS gives for the same trouble.
  DosError code() const;
  // No entry has the name (DOS's file not found).
  bool gone() const { return code() == DosError::kFileNotFound; }
  // The user lacks the permission, or the file refuses everyone: which of
  // the many refusals DOS calls access denied this one is.
  bool denied() const;
  // The system's own words for it.
  std::string text() const;

  friend bool operator==(const SystemError&, const SystemError&) = default;
};
// Each of a run's thousands of records holds one: a number, never a text.
static_assert(sizeof(SystemError) == sizeof(int));

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_SYSTEM_ERROR_H_
