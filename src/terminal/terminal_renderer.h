// SPDX-License-Identifier: MIT
// Turns console frames into the bytes that bring a terminal from the last
// frame it was sent to the next one. It keeps a shadow of what the terminal
// shows and sends only cells that look different, an SGR sequence only when
// the attribute changes, and a cursor move only when the terminal's cursor
// is not already there. Pure: it never touches a file descriptor.
#ifndef TARVINE_TERMINAL_TERMINAL_RENDERER_H_
#define TARVINE_TERMINAL_TERMINAL_RENDERER_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "base/text.h"
#include "terminal/console.h"

namespace tarvine {

// The SGR parameters that show a DOS attribute: the foreground through the
// DOS-to-ANSI colour table (DOS 1 is blue, ANSI 1 is red), 5 for blink, and
// never a background, so the terminal's own shows. The start-up attribute
// shows in the terminal's default colours.
std::string SgrFor(std::uint8_t attribute);

class TerminalRenderer {
 public:
  // `terminal_rows` is the terminal's height; rows below it are not drawn.
  // A new renderer knows nothing of what the terminal shows, so its first
  // frame is drawn whole.
  explicit TerminalRenderer(int terminal_rows);

  // The bytes that make the terminal show `console`.
  std::string Render(const Console& console);

  // The terminal may show anything now (a write to it was cut short, or
  // something else wrote to it): the next frame clears it and draws the
  // whole console.
  void Invalidate();

  // The bytes that give the terminal back after the last frame: default
  // colours, cursor shown, and the cursor at column 1 of the row below the
  // screen, so a shell prompt starts under it. That row is the lower of the
  // console's cursor and its last row that is not blank: every end leaves
  // the cursor on the screen's last row (or below it, where the prompt then
  // goes), but mid-run, as at a suspend, the cursor stands at a count
  // inside the screen. What is drawn after is drawn whole. Nothing is
  // allocated, so the bytes can be sent while a failed allocation unwinds.
  Text<24> Restore(const Console& console);
  // The row Restore leaves the cursor on before its line feed.
  static int ScreenEndRow(const Console& console);

  // Default colours and the terminal cleared, for plain text to follow.
  static std::string ClearForText();
  // The bytes that give the terminal back after that text: default colours
  // and the cursor shown, where the text's last line feed left it.
  static Text<24> RestoreAfterText();

 private:
  struct Position {
    int column;
    int row;
    friend bool operator==(const Position&, const Position&) = default;
  };

  void Clear(std::string& out);
  void MoveTo(Position target, std::string& out);
  void UseAttribute(std::uint8_t attribute, std::string& out);
  void DrawCursor(const Console& console, std::string& out);

  int terminal_rows_;
  std::array<Console::Row, kScreenRows> shown_{};
  bool draw_all_ = true;
  std::uint32_t clear_count_ = 0;
  std::optional<Position> cursor_;         // unknown after writing column 80
  std::optional<std::uint8_t> attribute_;  // unknown until first set
  std::optional<bool> cursor_visible_;
};

}  // namespace tarvine

#endif  // TARVINE_TERMINAL_TERMINAL_RENDERER_H_
