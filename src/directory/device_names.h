// SPDX-License-Identifier: MIT
// The names Windows keeps for its devices in every directory: a file can
// never be given one, whatever its extension, and what looks up such a name
// finds the device.
#ifndef TARVINE_DIRECTORY_DEVICE_NAMES_H_
#define TARVINE_DIRECTORY_DEVICE_NAMES_H_

#include <string_view>

namespace tarvine {

// Whether the base name of `name` (what comes before its first full stop)
// is CON, PRN, AUX, NUL, COM1 to COM9 or LPT1 to LPT9, ignoring case.
bool IsDeviceName(std::string_view name);

}  // namespace tarvine

#endif  // TARVINE_DIRECTORY_DEVICE_NAMES_H_
