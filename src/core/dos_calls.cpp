#include "core/dos_calls.h"

#include "core/halt.h"

namespace tarvine {
namespace {

DosError EndIfSignalled(Program& p, DosError result) {
  if (const int signal = p.platform.PendingSignal(); signal != 0) HaltBySignal(signal);
  return result;
}

}  // namespace

DosError FindFirst(Program& p, std::string_view mask, SearchRecord& record) {
  return EndIfSignalled(p, p.platform.files().FindFirst(mask, record));
}

DosError FindNext(Program& p, SearchRecord& record) {
  return EndIfSignalled(p, p.platform.files().FindNext(record));
}

DosError Rename(Program& p, std::string_view old_name, std::string_view new_name) {
  return EndIfSignalled(p, p.platform.files().Rename(old_name, new_name));
}

}  // namespace tarvine
