/*
 * Sends the console to a file descriptor, either live as it changes or once at the end. OutputFor
 * picks the kind. A TerminalOutput registers itself as the console's observer, so changes arrive
 * at ConsoleChanged, which limits how often Flush renders and writes.
 */
#include "platform/screen_output.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/plain_dump.h"

namespace tarvine {
namespace {

constexpr auto kFlushInterval = std::chrono::milliseconds(33);
constexpr int kMinimumTerminalRows = 24;

// A reader that has gone away changes nothing: what cannot be written is
// dropped.
void WriteAll(int fd, std::string_view bytes) {
  // A write may take only part of the bytes, so the loop goes on from where it stopped.
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

TerminalOutput::TerminalOutput(Console& console, int fd, int terminal_rows)
    : console_(console), fd_(fd), renderer_(terminal_rows) {
  console_.set_observer(this);
}

// Unhooks the observer, so the console must outlive this object.
TerminalOutput::~TerminalOutput() { console_.set_observer(nullptr); }

void TerminalOutput::ConsoleChanged() {
  const auto now = std::chrono::steady_clock::now();
  // A change 20 ms after the last flush is not drawn now; a later change or Finish shows it.
  if (now - last_flush_ < kFlushInterval) return;
  last_flush_ = now;
  Flush();
}

void TerminalOutput::Flush() { WriteAll(fd_, renderer_.Render(console_)); }

void TerminalOutput::Finish() {
  WriteAll(fd_, renderer_.Render(console_) + TerminalRenderer::Restore(console_));
}

void PlainOutput::Finish() { WriteAll(fd_, PlainDump(console_)); }

std::unique_ptr<ScreenOutput> OutputFor(Console& console, int fd) {
  const char* term = std::getenv("TERM");
  winsize size{};
  // The order matters: size is read only once ioctl has filled it in.
  const bool terminal = isatty(fd) == 1 && term != nullptr && *term != '\0' &&
                        std::string_view(term) != "dumb" && ioctl(fd, TIOCGWINSZ, &size) == 0 &&
                        size.ws_col >= kScreenColumns && size.ws_row >= kMinimumTerminalRows;
  if (terminal) return std::make_unique<TerminalOutput>(console, fd, size.ws_row);
  return std::make_unique<PlainOutput>(console, fd);
}

}  // namespace tarvine
