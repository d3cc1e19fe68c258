// SPDX-License-Identifier: MIT
// The checksum of an undo record, and the hash of a directory that names
// its records: MurmurHash64A with seed 0, which reads bytes as unsigned and
// words as little-endian, so a record means the same on every machine.
#ifndef TARVINE_UNDO_RECORD_CHECKSUM_H_
#define TARVINE_UNDO_RECORD_CHECKSUM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tarvine {

std::uint64_t MurmurHash64A(std::string_view bytes);

inline constexpr std::size_t kHashDigits = 16;

// The hash of `bytes` as kHashDigits lower-case hexadecimal digits.
std::string HashDigits(std::string_view bytes);

}  // namespace tarvine

#endif  // TARVINE_UNDO_RECORD_CHECKSUM_H_
