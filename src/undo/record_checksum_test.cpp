// SPDX-License-Identifier: MIT
#include "undo/record_checksum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace tarvine {
namespace {

// From a separate implementation that gives the published values for other
// seeds. The lengths take in no word, whole words, and words with every
// kind of rest.
TEST(RecordChecksumTest, GivesTheDefinedHashes) {
  using namespace std::string_view_literals;
  struct Case {
    std::string_view bytes;
    std::uint64_t murmur;
  };
  const Case cases[] = {
      {""sv, 0x0u},
      {"a"sv, 0x071717D2D36B6B11u},
      {"foobar"sv, 0xD49F461720D7A196u},
      {"12345678"sv, 0x758F67D162B2D202u},
      {"123456789"sv, 0x4977490251674330u},
      {"\xFF\x80tarvine undo record 2\n"sv, 0x9D0AD73CE7F31027u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.murmur, MurmurHash64A(c.bytes)) << "case " << c.bytes;
  }
}

}  // namespace
}  // namespace tarvine
