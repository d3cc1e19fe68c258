// The program's calls of the DOS file services. Each ends the run when a
// signal has asked for it, once the call has returned, so no rename is ever
// cut in half.
#ifndef TARVINE_CORE_DOS_CALLS_H_
#define TARVINE_CORE_DOS_CALLS_H_

#include <string_view>

#include "core/program.h"

namespace tarvine {

[[nodiscard]] DosError FindFirst(Program& p, std::string_view mask, SearchRecord& record);
[[nodiscard]] DosError FindNext(Program& p, SearchRecord& record);
[[nodiscard]] DosError Rename(Program& p, std::string_view old_name, std::string_view new_name);

}  // namespace tarvine

#endif  // TARVINE_CORE_DOS_CALLS_H_
