// The framed message window: a title bar with the player's name, twelve line slots holding
// the newest eleven lines, and the bevelled input box where commands are typed.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/text.h"
#include "ui/display_choice.h"

namespace engine {

constexpr int kWindowSlots = 12;

// How many of the lines added to a window it keeps for looking back.
constexpr std::size_t kKeptLines = 10'000;

// Not in the original: the lines added to a window, for looking back at the earlier ones and
// for the session's transcript and speech.
struct LineHistory {
  std::deque<std::string> lines;  // the newest last, at most kKeptLines
  std::uint64_t added = 0;        // every line ever added
};

// The twelve slots of the message area, 1..12 (0 unused).
using WindowLines = std::array<Text, kWindowSlots + 1>;

struct TextWindow {
  bool lowercaseInput = false;
  std::uint8_t visiblePage = 0;
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  std::int16_t inputBoxLeft = 25;
  std::int16_t inputBoxTop = 0;
  std::uint8_t bevelDepth = 5;
  std::uint8_t frameDepth = 5;
  std::uint8_t lineAreaHeight = 0;
  std::uint8_t titleBarHeight = 20;
  std::uint8_t inputBoxHeight = 30;
  std::uint8_t titleIndent = 12;
  std::uint8_t frameInset = 4;
  Text title;
  std::int16_t lineSpacing = 11;
  std::int16_t lineLeft = 30;
  std::int16_t lineTop = 44;
  WindowLines lines;  // slots 1..12; 0 unused
  std::uint8_t nextLine = 1;
  Text input;
  std::uint8_t lastKey = 0;
  std::int16_t charWidth = 8;
  std::uint8_t textColour = 7;
  std::uint8_t headingColour = 3;
  std::uint8_t echoColour = 1;
  bool mono = false;
  // The message area's fill, which the contrast palette changes with the lines'.
  std::uint8_t lineAreaColour = 6;
  LineHistory history;
};

// Sets every field for a window at this place and size; draws nothing.
void Init(TextWindow& window, int left, int top, int width, int height, bool lowercaseInput,
          bool mono);
// Draws the message area and its lines in the palette's colours on a colour display: the
// original's, or the contrast palette's light lines on blue, each at 4.5:1 or more against
// it. A monochrome display keeps its dark lines on the lit field whatever the palette.
void UsePalette(TextWindow& window, ui::Palette palette);
void SetTitle(TextWindow& window, std::string_view title);
// Appends one line to the message buffer (scrolling after eleven); draws nothing.
void AddLine(TextWindow& window, std::string_view text);
// Draws the whole window into both pages and shows page 0.
void Show(TextWindow& window);
// Redraws the message area on both pages with one page flip.
void RedrawLines(TextWindow& window);
// Draws these slots into the message area of both pages, the one shown last, without showing
// another page: for the aids that change the area while the input line waits, whose typed text
// stands on the shown page only. Leaves the shown page active.
void DrawLinesInPlace(TextWindow& window, const WindowLines& lines);

// Drawing inside the window (here and in the input line): the viewport is the window's
// rectangle with clipping, and back to the whole screen.
void UseWindowViewport(const TextWindow& window);
void UseScreenViewport();

// Every line added to a window is also given to this listener (for scripted runs); an empty
// function removes it.
void SetLineListener(std::function<void(std::string_view)> listener);

}  // namespace engine
