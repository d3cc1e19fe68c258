// SPDX-License-Identifier: MIT
#ifndef TARVINE_BASE_LIMITS_H_
#define TARVINE_BASE_LIMITS_H_

namespace tarvine {

// The most entries one run renames: the size of the program's table of
// names, which a search fills. A run that matches one more stops there.
inline constexpr int kMaxNames = 3000;

}  // namespace tarvine

#endif  // TARVINE_BASE_LIMITS_H_
