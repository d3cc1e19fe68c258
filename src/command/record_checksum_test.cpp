// SPDX-License-Identifier: MIT
#include "command/record_checksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace tarvine {
namespace {

// FNV-1a's from its published test values; MurmurHash64A's from a separate
// implementation that gives its published values for other seeds. The
// lengths take in no word, whole words, and words with every kind of rest.
TEST(RecordChecksumTest, GivesTheDefinedHashes) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view bytes;
    std::uint64_t fnv1a;
    std::uint64_t murmur;
  };
  const Case cases[] = {
      {""sv, 0xCBF29CE484222325u, 0x0u},
      {"a"sv, 0xAF63DC4C8601EC8Cu, 0x071717D2D36B6B11u},
      {"foobar"sv, 0x85944171F73967E8u, 0xD49F461720D7A196u},
      {"12345678"sv, 0x173932C41A90A42Du, 0x758F67D162B2D202u},
      {"123456789"sv, 0x06D5573923C6CDFCu, 0x4977490251674330u},
      {"\xFF\x80tarvine undo record 2\n"sv, 0x4880DEF35A8172BEu, 0x9D0AD73CE7F31027u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.fnv1a, Fnv1a64(c.bytes)) << "case " << c.bytes;
    EXPECT_EQ(c.murmur, MurmurHash64A(c.bytes)) << "case " << c.bytes;
  }
}

}  // namespace
}  // namespace tarvine
