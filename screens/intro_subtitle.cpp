// The subtitle flashed under the panel: in colour it cycles through the palette, in mono it
// stands on a bar whose hatching changes.
#include <string_view>

#include "screens/intro_steps.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace screens {
namespace {

constexpr std::string_view kSubtitle = "- KOBALTIKA -";
constexpr int kSubtitleSize = 7;
constexpr int kFirstPattern = 3;
constexpr int kLastPattern = 9;
constexpr int kMonoColour = 15;
// Each frame stays this long after its flip, so the colours change about ten times a second
// instead of with every display refresh.
constexpr int kSubtitleFrameDelayMs = 90;

// Draws the next frame into the page not shown and shows it.
template <typename Draw>
void ShowNextFrame(int& page, Draw draw) {
  page = 1 - page;
  ui::SetActivePage(page);
  draw();
  ui::SetVisualPage(page);
  ui::Delay(kSubtitleFrameDelayMs);
}

// The mono subtitle in the drawing colour left in force (white) over a dark outline a pixel
// wide, so that it reads on the lit pattern of its bar.
void DrawOutlined(int x, int y) {
  const int colour = ui::GetColor();
  ui::SetColor(0);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if (dx != 0 || dy != 0) {
        ui::OutTextXY(x + dx, y + dy, kSubtitle);
      }
    }
  }
  ui::SetColor(colour);
  ui::OutTextXY(x, y, kSubtitle);
}

}  // namespace

void FlashSubtitle(bool mono) {
  int page = 1;
  ui::SetActivePage(1);
  ui::SetVisualPage(1);
  ui::SetTextStyle(ui::kTriplexFont, ui::kHorizDir, kSubtitleSize);
  ui::SetTextJustify(ui::kCenterText, ui::kCenterText);
  int cx = ui::GetMaxX() / 2;
  int maxY = ui::GetMaxY();
  int h = ui::TextWidth(kSubtitle) / 2;
  // A key is noticed only between whole cycles.
  while (!ui::KeyPressedNow()) {
    if (mono) {
      for (int pattern = kFirstPattern; pattern <= kLastPattern; ++pattern) {
        ShowNextFrame(page, [&] {
          ui::SetFillStyle(pattern, kMonoColour);
          ui::Bar(cx - h - 70, maxY - 75, cx + h - 30, maxY - 10);
          DrawOutlined(cx - 50, maxY - 50);
        });
      }
    } else {
      for (int colour = 1; colour <= 15; ++colour) {
        ShowNextFrame(page, [&] {
          ui::SetColor(colour);
          ui::OutTextXY(cx, maxY - 50, kSubtitle);
        });
      }
    }
  }
}

}  // namespace screens
