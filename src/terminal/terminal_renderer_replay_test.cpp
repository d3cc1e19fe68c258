// SPDX-License-Identifier: MIT
// Replays what the renderer sends on a terminal model and checks that the
// terminal then shows the console: every glyph in place, every glyph in its
// colours. Random console work between frames reaches the renderer's corners
// (the last column, scrolling, clears) that hand-written cases miss.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "terminal/terminal_renderer.h"
#include "testing/console_script.h"
#include "testing/terminal_model.h"

namespace tarvine {
namespace {

using testing::FirstDifference;
using testing::PlayConsoleScript;
using testing::TerminalModel;

TEST(TerminalRendererReplayTest, TheTerminalShowsTheConsoleAfterEveryFrame) {
  for (const int rows : {kScreenRows, kScreenRows - 1}) {
    std::mt19937 random(20261222);
    std::vector<std::uint8_t> script(40000);
    for (auto& byte : script) byte = static_cast<std::uint8_t>(random());

    Console console;
    TerminalRenderer renderer(rows);
    TerminalModel terminal(rows);
    int frames = 0;
    PlayConsoleScript(script, console, [&] {
      terminal.Feed(renderer.Render(console));
      ++frames;
      ASSERT_EQ("", FirstDifference(terminal, console, rows)) << "frame " << frames;
    });
    EXPECT_FALSE(terminal.went_outside()) << rows << " rows";
    EXPECT_GT(frames, 500);
  }
}

}  // namespace
}  // namespace tarvine
