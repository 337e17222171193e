// Placeholder until the input line is built.
#include "ui/input.h"
#include "ui/text_window.h"

namespace ui {
// Gathers key codes from ReadKey into window.input until Enter (13) or Escape (27), which goes to
// window.lastKey instead of the text; GetInput then hands out both.
void EditLine(TextWindow& window, Text& lastCommand) {
  window.input.Clear();
  while (true) {
    std::uint8_t key = ReadKey();
    if (key == 13 || key == 27) {
      window.lastKey = key;
      break;
    }
    window.input.Append(static_cast<char>(key));
  }
  // Escape ends up here too, so lastCommand is replaced either way.
  lastCommand = window.input;
}
void GetInput(const TextWindow& window, Text& line, std::uint8_t& key) {
  line = window.input;
  key = window.lastKey;
}
void ClearInput(TextWindow& window) { window.input.Clear(); }
Text CompleteWord(std::string_view line, bool) { return Text(line); }
// Changes only A to Z, whatever the locale: 'C' is 2 past 'A', giving 'c'.
char ToLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace ui
