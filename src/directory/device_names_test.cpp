// SPDX-License-Identifier: MIT
#include "directory/device_names.h"

#include <gtest/gtest.h>

namespace tarvine {
namespace {

// Checks IsDeviceName against a table that sets device names in mixed case and with extensions
// beside near misses.
TEST(DeviceNamesTest, AreTheDevicesWhateverTheExtensionAndCase) {
  const struct {
    const char* name;
    // False for COM10, whose base has five characters rather than four, and for TXT.CON, where
    // only TXT, before the full stop, is compared.
    bool device;
  } cases[] = {
      {"CON", true},      {"con", true},       {"Prn.Txt", true},   {"AUX.C", true},
      {"NUL.TXT", true},  {"COM1", true},      {"com9.log", true},  {"LPT1.DOC", true},
      {"lpt9", true},     {"COM0", false},     {"LPT0.TXT", false}, {"COM10", false},
      {"COMA", false},    {"CONS.TXT", false}, {"NULL", false},     {"XCON.TXT", false},
      {"TXT.CON", false}, {"LPT", false},      {"COM", false},      {"", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.device, IsDeviceName(c.name)) << "case " << c.name;
  }
}

}  // namespace
}  // namespace tarvine
