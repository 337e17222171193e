// The framed panel with its raised bevel, and the numeral 4 painted into it with round brushes.
#include "screens/intro_steps.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace screens {
namespace {

constexpr int kBevelColour = 3;    // cyan: the lit top and left edges
constexpr int kNumeralColour = 4;  // red
constexpr int kMonoColour = 15;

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

// The numeral as a trail of discs: the diagonal from (320,160) down to (260,220), the crossbar
// along row 220 and the stem down column 335.
void PaintNumeral(bool mono) {
  int colour = mono ? kMonoColour : kNumeralColour;
  ui::SetLineStyle(ui::kSolidLn, 0, ui::kNormWidth);
  ui::SetColor(colour);
  ui::SetFillStyle(ui::kSolidFill, colour);
  for (int n = 320; n >= 260; --n) {
    ui::FillEllipse(n, 480 - n, 6, 6);
  }
  for (int n = 260; n <= 360; ++n) {
    ui::FillEllipse(n, 220, 6, 6);
  }
  for (int n = 205; n <= 270; ++n) {
    ui::FillEllipse(335, n, 7, 7);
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
      PaintNumeral(mono);
    }
  }
}

}  // namespace screens
