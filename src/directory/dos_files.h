// SPDX-License-Identifier: MIT
// The DOS file services the program uses: a directory search by wildcard
// mask, and rename. Failures are DOS error codes, returned as values.
#ifndef TARVINE_DIRECTORY_DOS_FILES_H_
#define TARVINE_DIRECTORY_DOS_FILES_H_

#include <string_view>

#include "base/text.h"
#include "directory/dos_error.h"

namespace tarvine {

// A rename the run will ask for, once every new name has been accepted.
struct AcceptedRename {
  Text<12> old_name;
  Text<12> new_name;
};

// What a search reports of the entry it found.
struct SearchRecord {
  Text<12> name;
};

class DosFiles {
 public:
  virtual ~DosFiles() = default;

  // Starts a search of the current directory for names that match `mask`
  // and reports the first in `record`. kNoMoreFiles when nothing matches,
  // kPathNotFound for a mask that DOS rejects; on any failure `record` is
  // left as it was.
  [[nodiscard]] virtual DosError FindFirst(std::string_view mask, SearchRecord& record) = 0;
  // The next match of the search, kNoMoreFiles after the last.
  [[nodiscard]] virtual DosError FindNext(SearchRecord& record) = 0;
  // Renames an entry of the current directory. Never replaces anything: a
  // new name that any entry has, ignoring case (the entry's own name
  // included), is refused with kAccessDenied, and so is one that is no
  // valid 8.3 name.
  [[nodiscard]] virtual DosError Rename(std::string_view old_name, std::string_view new_name) = 0;
};

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_DOS_FILES_H_
