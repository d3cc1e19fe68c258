// SPDX-License-Identifier: MIT
// What a fuzz target demands of the code it drives. A broken demand names
// itself and aborts, which the fuzzer reports as a crash and keeps the input.
// (A macro for the line number: clang 14 has no std::source_location.)
#ifndef TARVINE_FUZZ_REQUIRE_H_
#define TARVINE_FUZZ_REQUIRE_H_

#include <cstdio>
#include <cstdlib>

#define REQUIRE(holds, what)                                                   \
  do {                                                                         \
    if (!(holds)) {                                                            \
      std::fprintf(stderr, "%s:%d: broken: %s\n", __FILE__, __LINE__, (what)); \
      std::abort();                                                            \
    }                                                                          \
  } while (false)

#endif  // TARVINE_FUZZ_REQUIRE_H_
