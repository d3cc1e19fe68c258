// SPDX-License-Identifier: MIT
// The checksums an undo record has been written with, by the record's
// version: version 1 took the 64-bit FNV-1a hash of its bytes; version 2
// takes MurmurHash64A with seed 0, which takes in eight bytes a step where
// FNV-1a takes one, several times quicker over a record of thousands of
// entries. Both read bytes as unsigned and words as little-endian, so a
// record means the same on every machine.
#ifndef TARVINE_COMMAND_RECORD_CHECKSUM_H_
#define TARVINE_COMMAND_RECORD_CHECKSUM_H_

#include <cstdint>
#include <string_view>

namespace tarvine {

std::uint64_t Fnv1a64(std::string_view bytes);
std::uint64_t MurmurHash64A(std::string_view bytes);

}  // namespace tarvine

#endif  // TARVINE_COMMAND_RECORD_CHECKSUM_H_
