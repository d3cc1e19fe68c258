// SPDX-License-Identifier: MIT
// What became of renames, in words for people: the reasons a rename was
// refused or may be, the arrow of a rename and the count of a closing line.
// The file services report codes and facts; a run's report and an undo's
// both tell them in these words.
#ifndef TARVINE_REASONS_RENAME_WORDS_H_
#define TARVINE_REASONS_RENAME_WORDS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "directory/rename_record.h"
#include "directory/system_error.h"

namespace tarvine {

// Why the system refused something with `error`, in plain words.
std::string SystemReason(SystemError error);

// Why a refused rename was refused, in plain words.
std::string RefusalReason(const RenameRecord& record);

// "DONE of ENTRIES entries" ("entry" for one), the start of every closing
// line.
std::string Counted(std::size_t done, std::size_t entries);

// "OLD -> NEW", each name as the screen shows it.
std::string RenameArrow(std::string_view old_name, std::string_view new_name);

// Why a rename may still be refused, in plain words, `error` saying why for
// kCannotTell; empty for kNone.
std::string CautionReason(Caution caution, SystemError error = {});

}  // namespace tarvine

#endif  // TARVINE_REASONS_RENAME_WORDS_H_
