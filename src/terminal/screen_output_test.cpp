// SPDX-License-Identifier: MIT
#include "terminal/screen_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <string>

namespace tarvine {
namespace {

// A pipe in place of the terminal: what the output wrote is read back once
// it is done. A run's few frames fit in the pipe's buffer.
class Pipe {
 public:
  Pipe() { EXPECT_EQ(0, pipe(fds_.data())); }
  ~Pipe() {
    for (const int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  Pipe(const Pipe&) = delete;
  Pipe& operator=(const Pipe&) = delete;

  int write_end() const { return fds_[1]; }
  std::string ReadAll() {
    close(fds_[1]);
    fds_[1] = -1;
    std::string bytes;
    std::array<char, 4096> buffer;
    ssize_t got = 0;
    while ((got = read(fds_[0], buffer.data(), buffer.size())) > 0) {
      bytes.append(buffer.data(), static_cast<std::size_t>(got));
    }
    return bytes;
  }

 private:
  std::array<int, 2> fds_{-1, -1};
};

int Count(std::string_view text, std::string_view part) {
  int count = 0;
  for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// Whether the output is finished, or destroyed without Finish, as when an
// exception goes through the run, the terminal is given back once, with the
// shell's prompt below the screen. A terminal resized smaller than the
// screen gets the screen's text instead, the restore after it.
TEST(TerminalOutputTest, GivesTheTerminalBackOnceOnEveryWayOut) {
  struct Case {
    std::string_view name;
    int cursor_row;
    bool finished;
    bool resized_too_small;
    std::string_view ending;
  };
  // The screen's last row is 9, as the progress screen's banner ends there.
  const Case cases[] = {
      {"finished with the cursor on the last row", 9, true, false, "\x1b[0m\x1b[?25h\x1b[9;1H\r\n"},
      {"finished with the cursor at a count", 4, true, false, "\x1b[0m\x1b[?25h\x1b[9;1H\r\n"},
      {"destroyed without Finish", 4, false, false, "\x1b[0m\x1b[?25h\x1b[9;1H\r\n"},
      {"finished in a terminal too small", 4, true, true, "END\n\x1b[0m\x1b[?25h"},
  };
  for (const Case& c : cases) {
    Pipe terminal;
    Console console;
    {
      TerminalOutput output(console, terminal.write_end(), kScreenRows);
      console.set_cursor_shape({0x20, 0x20});
      console.ClearScreen();
      console.GoTo(18, 9);
      console.Write("END");
      console.GoTo(46, c.cursor_row);
      // A pipe has no size: asked again, it is too small for the screen.
      if (c.resized_too_small) raise(SIGWINCH);
      if (c.finished) output.Finish();
    }
    const std::string written = terminal.ReadAll();
    EXPECT_TRUE(written.ends_with(c.ending)) << "case " << c.name;
    EXPECT_EQ(1, Count(written, "\x1b[?25h")) << "case " << c.name;
  }
}

}  // namespace
}  // namespace tarvine
