// SPDX-License-Identifier: MIT
#include "testing/console_script.h"

#include <string>

namespace tarvine::testing {
namespace {

// Turns a string of bytes into console calls: the reader hands out one byte at a time, and the
// player uses it to pick an operation and then to fill in its arguments. Reading past the end
// yields 0, so a script cut off in the middle of an operation still plays to its end.
class ScriptReader {
 public:
  explicit ScriptReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool done() const { return next_ >= bytes_.size(); }
  std::uint8_t Take() { return done() ? 0 : bytes_[next_++]; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
};

}  // namespace

void PlayConsoleScript(std::span<const std::uint8_t> script, Console& console,
                       const std::function<void()>& end_of_frame) {
  ScriptReader reader(script);
  while (!reader.done()) {
    // Values 6 and 7 both fall to the default, so text is twice as likely as another operation.
    switch (reader.Take() % 8) {
      case 0:
        console.SetTextColour(reader.Take());
        break;
      case 1: {
        // Up to one beyond each edge, where the console must hold its cursor.
        const int column = reader.Take() % (kScreenColumns + 2);
        // The column is read in a statement of its own because C++ leaves the order of evaluating
        // arguments open; the same script must give the same position everywhere.
        console.GoTo(column, reader.Take() % (kScreenRows + 2));
        break;
      }
      case 2:
        console.ClearToEndOfLine();
        break;
      case 3:
        console.ClearScreen();
        break;
      case 4:
        console.WriteLine();
        break;
      case 5:
        end_of_frame();
        break;
      default: {
        // The length runs from 0 to 31.
        std::string text(reader.Take() % 32, ' ');
        for (char& c : text) c = static_cast<char>(reader.Take());
        console.Write(text);
      }
    }
  }
  // An empty script still ends one frame.
  end_of_frame();
}

}  // namespace tarvine::testing
