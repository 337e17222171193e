// The text window's fields and its message buffer; the drawing is in text_window_draw.cpp.
#include <utility>

#include "engine/text_window.h"

namespace engine {

namespace {

// The listener is a local static, built on the first call, and one listener serves all windows.
std::function<void(std::string_view)>& LineListener() {
  static std::function<void(std::string_view)> listener;
  return listener;
}

}  // namespace

void SetLineListener(std::function<void(std::string_view)> listener) {
  LineListener() = std::move(listener);
}

void Init(TextWindow& window, int left, int top, int width, int height, bool lowercaseInput,
          bool mono) {
  // Starting from a fresh TextWindow also empties the title, lines and input and puts nextLine
  // back to 1.
  window = TextWindow{};
  window.lowercaseInput = lowercaseInput;
  window.left = static_cast<std::int16_t>(left);
  window.top = static_cast<std::int16_t>(top);
  window.width = static_cast<std::int16_t>(width);
  window.height = static_cast<std::int16_t>(height);
  window.inputBoxTop = static_cast<std::int16_t>(height - 55);
  window.lineTop = static_cast<std::int16_t>(window.frameInset + 2 * window.frameDepth + 30);
  // The result must fit a byte: with lineTop at 44, heights from 98 to 353 do, and 229 gives 131.
  window.lineAreaHeight = static_cast<std::uint8_t>(height - 2 * window.lineTop - 10);
  window.mono = mono;
  if (mono) {
    window.textColour = 0;
    window.headingColour = 0;
    window.echoColour = 0;
  }
}

void UsePalette(TextWindow& window, ui::Palette palette) {
  if (palette != ui::Palette::kContrast || window.mono) {
    return;
  }
  // White lines, yellow headings and light cyan echoes on the blue of the window's inside,
  // at 13.3, 12.5 and 10.8 to 1; the yellow border keeps the area apart from the inside.
  window.lineAreaColour = 1;
  window.textColour = 15;
  window.headingColour = 14;
  window.echoColour = 11;
}

void SetTitle(TextWindow& window, std::string_view title) {
  window.title.Assign(title);
}

void AddLine(TextWindow& window, std::string_view text) {
  int slot = kWindowSlots - 1;
  if (window.nextLine < kWindowSlots) {
    slot = window.nextLine;
    ++window.nextLine;
  } else {
    for (int j = 1; j < kWindowSlots - 1; ++j) {
      window.lines[j] = window.lines[j + 1];
    }
  }
  window.lines[slot].Assign(text);
  LineHistory& history = window.history;
  history.lines.emplace_back(window.lines[slot].View());
  if (history.lines.size() > kKeptLines) {
    history.lines.pop_front();
  }
  ++history.added;
  if (LineListener()) {
    LineListener()(window.lines[slot].View());
  }
}

}  // namespace engine
