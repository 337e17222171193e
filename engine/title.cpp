// The game title and the function-key status line, drawn on each page at start.
#include "engine/title.h"

#include "engine/function_keys.h"
#include "ui/graph.h"

namespace engine {

void DrawGameTitle() {
  int centre = ui::GetMaxX() - 220;
  ui::SetTextJustify(ui::kCenterText, ui::kCenterText);
  ui::SetTextStyle(ui::kTriplexFont, ui::kHorizDir, 8);
  // The shadow, 5 pixels right and down, is drawn first so that the bright text covers it where
  // they overlap.
  ui::SetColor(1);
  ui::OutTextXY(centre + 5, 35, "VRAN 4");
  ui::SetColor(15);
  ui::OutTextXY(centre, 30, "VRAN 4");
  // Only the font changes here; the centred justification set above still applies to the small
  // lines.
  ui::SetTextStyle(ui::kDefaultFont, ui::kHorizDir, 1);
  ui::SetColor(1);
  ui::OutTextXY(centre, 90, "- KOBALTIKA -");
  ui::OutTextXY(centre, 105, "napravio VRAN tim, 2026");
}

void DrawStatusLine(bool monoDisplay) {
  int maxX = ui::GetMaxX();
  int maxY = ui::GetMaxY();
  ui::SetFillStyle(ui::kSolidFill, 15);
  // The bar fills the bottom 12 rows, 338 to 349 when maxY is 349.
  ui::Bar(0, maxY - 11, maxX, maxY);
  ui::SetTextStyle(ui::kSmallFont, ui::kHorizDir, 4);
  ui::SetTextJustify(ui::kCenterText, ui::kBottomText);
  ui::SetColor(monoDisplay ? 0 : 1);
  ui::OutTextXY(maxX / 2, maxY - 3, kStatusLineText);
}

}  // namespace engine
