// SPDX-License-Identifier: MIT
// Words from the command line, names and paths as a Linux message shows
// them on standard error: as the user typed them, yet never a byte that a
// terminal would take for a command.
#ifndef TARVINE_BASE_AS_TYPED_H_
#define TARVINE_BASE_AS_TYPED_H_

#include <string>
#include <string_view>

namespace tarvine {

// `bytes` with valid UTF-8 as it is, and every control character (C0, DEL
// and the C1 controls) and every byte of an invalid sequence written as
// \xHH.
std::string AsTyped(std::string_view bytes);

}  // namespace tarvine

#endif  // TARVINE_BASE_AS_TYPED_H_
