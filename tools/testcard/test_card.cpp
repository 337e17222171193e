// The test card: every colour, fill pattern, line style, font and justification on one screen.
#include "tools/testcard/test_card.h"

#include <array>
#include <string>

#include "ui/graph.h"

namespace ui {
namespace {

// Sixteen colour swatches along the top, 36 pixels apart.
void DrawColourRow() {
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(kSolidFill, c);
    Bar(10 + 36 * c, 10, 40 + 36 * c, 40);
    SetColor(15);
    Rectangle(10 + 36 * c, 10, 40 + 36 * c, 40);
  }
}

// Fill patterns 0..11 in yellow, each in a white frame.
void DrawPatternRow() {
  for (int p = 0; p <= 11; ++p) {
    SetFillStyle(p, 14);
    Bar(10 + 48 * p, 50, 50 + 48 * p, 90);
    SetColor(15);
    Rectangle(10 + 48 * p, 50, 50 + 48 * p, 90);
  }
}

// Line styles 0..3, thin then thick.
void DrawLineStyles() {
  SetColor(10);
  for (int style = 0; style <= 3; ++style) {
    SetLineStyle(style, 0, kNormWidth);
    Line(10, 100 + 8 * style, 200, 100 + 8 * style);
    SetLineStyle(style, 0, kThickWidth);
    Line(220, 100 + 8 * style, 410, 100 + 8 * style);
    Line(430 + 12 * style, 100, 470 + 12 * style, 160);
  }
  SetLineStyle(kSolidLn, 0, kNormWidth);
}

// The three fonts at several sizes, horizontal and upwards.
void DrawFonts() {
  SetTextJustify(kLeftText, kTopText);
  SetColor(15);
  SetTextStyle(kDefaultFont, kHorizDir, 1);
  OutTextXY(10, 140, "8x8 size 1: VRAN 4 - KOBALTIKA -");
  SetTextStyle(kDefaultFont, kHorizDir, 2);
  OutTextXY(10, 152, "8x8 size 2");
  SetColor(11);
  SetTextStyle(kSmallFont, kHorizDir, 4);
  OutTextXY(10, 172, "Small 4: Prodaja VRAN-ja i MRAK-a");
  SetTextStyle(kSmallFont, kHorizDir, 6);
  OutTextXY(10, 184, "Small 6: u milionima primeraka");
  SetColor(14);
  SetTextStyle(kTriplexFont, kHorizDir, 4);
  OutTextXY(10, 204, "Triplex 4: VRAN 4");
  SetTextStyle(kTriplexFont, kHorizDir, 8);
  OutTextXY(10, 230, "VRAN 4");
  SetColor(13);
  SetTextStyle(kSmallFont, kVertDir, 4);
  OutTextXY(500, 330, "trgovacka");
  SetTextStyle(kTriplexFont, kVertDir, 4);
  OutTextXY(520, 330, "VRAN 4");
  SetTextStyle(kDefaultFont, kVertDir, 1);
  OutTextXY(560, 330, "8x8 up");
}

// A 3x3 grid of justification points, each marked by a cross, labelled in the small font.
void DrawJustificationGrid() {
  static const std::array<const char*, 3> kNames = {"L", "C", "R"};
  static const std::array<const char*, 3> kVerticalNames = {"b", "c", "t"};
  SetTextStyle(kSmallFont, kHorizDir, 5);
  for (int h = 0; h <= 2; ++h) {
    for (int v = 0; v <= 2; ++v) {
      int x = 300 + 90 * h;
      int y = 200 + 30 * v;
      SetColor(12);
      Line(x - 4, y, x + 4, y);
      Line(x, y - 4, x, y + 4);
      SetColor(15);
      SetTextJustify(h, v);
      OutTextXY(x, y,
                std::string("Jy") + kNames[static_cast<std::size_t>(h)] +
                    kVerticalNames[static_cast<std::size_t>(v)]);
    }
  }
}

// Polygons and ellipses in patterns.
void DrawShapes() {
  SetColor(15);
  SetFillStyle(kSolidFill, 4);
  FillEllipse(60, 300, 40, 25);
  SetFillStyle(8, 2);
  FillEllipse(160, 300, 25, 25);
  const std::array<PointType, 4> quad = {{{220, 280}, {300, 280}, {290, 320}, {230, 320}}};
  SetFillStyle(9, 3);
  FillPoly(quad);
  const std::array<PointType, 3> triangle = {{{320, 330}, {360, 270}, {400, 330}}};
  SetColor(14);
  SetFillStyle(kSolidFill, 5);
  FillPoly(triangle);
}

}  // namespace

void DrawTestCard() {
  SetBkColor(0);
  ClearDevice();
  DrawColourRow();
  DrawPatternRow();
  DrawLineStyles();
  DrawFonts();
  DrawJustificationGrid();
  DrawShapes();
}

}  // namespace ui
