// SPDX-License-Identifier: MIT
// The checksum of an undo record: MurmurHash64A with seed 0, which reads
// bytes as unsigned and words as little-endian, so a record means the same
// on every machine.
#ifndef TARVINE_UNDO_RECORD_CHECKSUM_H_
#define TARVINE_UNDO_RECORD_CHECKSUM_H_

#include <cstdint>
#include <string_view>

namespace tarvine {

std::uint64_t MurmurHash64A(std::string_view bytes);

}  // namespace tarvine

#endif  // TARVINE_UNDO_RECORD_CHECKSUM_H_
