// The framed panel with its raised bevel, and the numeral 4 painted into it with round brushes.
#include "screens/intro_steps.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace screens {
namespace {

constexpr int kBevelColour = 3;    // cyan: the lit top and left edges
constexpr int kNumeralColour = 4;  // red
constexpr int kMonoColour = 15;
// The numeral is painted visibly, disc by disc: this long after each of its 228 discs on the
// page in view, about half a second in all.
constexpr int kDiscDelayMs = 2;

// The outline: the inner frame and the shaded bottom and right edges in the pen colour, the
// lit top and left edges over them.
void DrawFrame(bool mono) {
  ui::SetColor(IntroPenColour(mono));
  ui::SetLineStyle(ui::kSolidLn, 0, ui::kThickWidth);
  ui::Rectangle(101, 91, 519, 229);
  ui::Line(100, 230, 520, 230);
  ui::Line(520, 230, 520, 90);
  ui::SetColor(mono ? kMonoColour : kBevelColour);
  ui::Line(100, 230, 100, 90);
  ui::Line(100, 90, 520, 90);
}

// One disc of the numeral, waited after when painted in view.
void StampDisc(int x, int y, int radius, bool paced) {
  ui::FillEllipse(x, y, radius, radius);
  if (paced) {
    ui::Delay(kDiscDelayMs);
  }
}

// The numeral as a trail of discs: the diagonal from (320,160) down to (260,220), the crossbar
// along row 220 and the stem down column 335.
void PaintNumeral(bool mono, bool paced) {
  int colour = mono ? kMonoColour : kNumeralColour;
  ui::SetLineStyle(ui::kSolidLn, 0, ui::kNormWidth);
  ui::SetColor(colour);
  ui::SetFillStyle(ui::kSolidFill, colour);
  for (int n = 320; n >= 260; --n) {
    StampDisc(n, 480 - n, 6, paced);
  }
  for (int n = 260; n <= 360; ++n) {
    StampDisc(n, 220, 6, paced);
  }
  for (int n = 205; n <= 270; ++n) {
    StampDisc(335, n, 7, paced);
  }
}

}  // namespace

void DrawPanel(bool mono) {
  for (int page = 1; page >= 0; --page) {
    if (page == 1) {
      ui::SetVisualPage(1);
    }
    ui::SetActivePage(page);
    DrawFrame(mono);
    if (!ui::KeyPressedNow()) {
      PaintNumeral(mono, page == 1);  // in view on page 1; page 0's copy at once
    }
  }
}

}  // namespace screens
