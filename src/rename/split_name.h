// SPDX-License-Identifier: MIT
// The split of a name into base name and extension at its first full stop.
#ifndef TARVINE_RENAME_SPLIT_NAME_H_
#define TARVINE_RENAME_SPLIT_NAME_H_

#include <string_view>

#include "base/text.h"

namespace tarvine {

struct NameParts {
  Text<8> base;       // before the first full stop
  Text<4> extension;  // from the first full stop on, or empty
};

// `name` is a table entry, which never holds a drive or a directory. So
// REPORT.TXT gives REPORT and .TXT, README gives README and nothing, and
// ".." gives an empty base and the extension "..". A longer base keeps its
// first 8 characters, a longer extension its first 4.
NameParts SplitName(std::string_view name);

}  // namespace tarvine

#endif  // TARVINE_RENAME_SPLIT_NAME_H_
