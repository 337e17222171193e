// The sample sheets of the layer's text: every font in several sizes, the nine justifications
// in both directions, and the game's own lines; testcard shows them and the tests probe them.
#pragma once

#include <string>
#include <vector>

namespace ui {

// One text of a sheet: written with this font, direction and size, justified so, at (x, y).
struct SheetText {
  int font = 0;
  int direction = 0;
  int size = 1;
  int horizontal = 0;
  int vertical = 0;
  int x = 0;
  int y = 0;
  int colour = 15;
  std::string text;
};

// A sheet: its texts, written in order, and the marks drawn after them.
struct SampleSheet {
  std::string name;
  std::vector<SheetText> texts;
  void (*drawMarks)() = nullptr;
};

// The three sheets. They need graphics open: the fonts sheet stacks its lines by their heights.
SampleSheet FontsSheet();
SampleSheet JustificationsSheet();
SampleSheet GameLinesSheet();

void DrawSheetText(const SheetText& text);
// Clears the active page and draws the sheet on it.
void DrawSampleSheet(const SampleSheet& sheet);

}  // namespace ui
