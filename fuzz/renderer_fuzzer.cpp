// SPDX-License-Identifier: MIT
// Any console work, rendered frame by frame for a terminal of 25 or 24 rows:
// the renderer never moves or writes outside the terminal, and a terminal
// fed its output shows the console after every frame.
#include <cstdint>
#include <span>
#include <string>

#include "require.h"
#include "terminal/terminal_renderer.h"
#include "testing/console_script.h"
#include "testing/terminal_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tarvine;
  if (size == 0) return 0;
  const int rows = data[0] % 2 == 0 ? kScreenRows : kScreenRows - 1;
  Console console;
  TerminalRenderer renderer(rows);
  testing::TerminalModel terminal(rows);
  testing::PlayConsoleScript(std::span(data + 1, size - 1), console, [&] {
    terminal.Feed(renderer.Render(console));
    REQUIRE(!terminal.went_outside(), "stays on the terminal");
    REQUIRE(testing::FirstDifference(terminal, console, rows).empty(), "shows the console");
  });
  return 0;
}
