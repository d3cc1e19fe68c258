// SPDX-License-Identifier: MIT
#include "directory/device_names.h"

#include "base/text.h"

namespace tarvine {

bool IsDeviceName(std::string_view name) {
  const std::string_view base = name.substr(0, name.find('.'));
  for (const std::string_view device : {"CON", "PRN", "AUX", "NUL"}) {
    if (EqualIgnoringCase(base, device)) return true;
  }
  // COM0 and LPT0 are no devices' names.
  if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
  const std::string_view port = base.substr(0, 3);
  return EqualIgnoringCase(port, "COM") || EqualIgnoringCase(port, "LPT");
}

}  // namespace tarvine
