// The bus map: a fixed street plan with its places, street names, legends and three bus lines.
#include "screens/bus_map.h"

#include <string_view>

#include "ui/graph.h"

namespace screens {
namespace {

// Coordinates below are relative to the map's top-left corner. The picture is 361 x 226
// pixels: the street field above row 175, the legend strip below it.
constexpr int kMapRight = 360;
constexpr int kMapBottom = 225;
constexpr int kLegendTop = 175;

// Map-relative rectangle, both corners included.
struct MapRectangle {
  int left;
  int top;
  int right;
  int bottom;
};

// The streets, solid white, in drawing order.
constexpr MapRectangle kStreetBars[] = {
    {30, 75, 360, 97},   {30, 125, 207, 147},  {30, 50, 57, 147},
    {90, 0, 117, 175},   {150, 75, 177, 147},  {210, 75, 237, 147},
    {240, 75, 267, 147}, {210, 125, 297, 147}, {90, 0, 147, 22},
};

struct MapText {
  int x;
  int y;
  std::string_view text;
};

// The numbered places: each box's top-left corner and its number, in drawing order.
constexpr MapText kPlaceBoxes[] = {
    {61, 101, "1"},  {1, 51, "2"},    {1, 126, "3"},    {61, 151, "4"},
    {121, 151, "5"}, {61, 51, "6"},   {151, 51, "7"},   {211, 51, "8"},
    {271, 51, "9"},  {301, 51, "10"}, {331, 101, "11"}, {181, 101, "12"},
};

// Street names, centred on their points: first the horizontal ones, then the upward ones.
constexpr MapText kHorizontalNames[] = {
    {294, 85, "hrabrih momaka"},
    {85, 134, "trgovacka"},
};
constexpr MapText kVerticalNames[] = {
    {41, 106, "trgovacka"},
    {163, 110, "tri oraha"},
    {223, 108, "pecaroska"},
    {101, 55, "mrak"},
};

// What the numbers stand for, column by column, each column top to bottom.
constexpr MapText kPlaceLegend[] = {
    {5, 180, "1> zgrada Mrak-a"}, {5, 188, "2> pijaca"},        {5, 196, "3> stara kuca"},
    {5, 204, "4> restoran"},      {5, 212, "5> radionica"},     {120, 180, "6> knjizara"},
    {120, 188, "7> aerodrom"},    {120, 196, "8> novinarnica"}, {120, 204, "9> posta"},
    {120, 212, "10> igracke"},    {235, 180, "11> hotel"},      {235, 188, "12> pecarosi"},
};

// One bus line: its style, its legend swatch and label, and its route as relative moves.
struct BusLine {
  int style;
  int width;  // line 19 passes 0, which the layer draws at normal width
  int swatchY;
  std::string_view label;
  int startX;
  int startY;
  int moveCount;
  int moves[4][2];
};

constexpr int kSwatchLeft = 225;
constexpr int kSwatchRight = 245;
constexpr int kLabelX = 250;

// Legend order: 17, 19, 23. The routes are drawn in another order (23, 17, 19): kRouteOrder.
constexpr BusLine kBusLines[] = {
    {ui::kDottedLn, ui::kNormWidth, 202, "17 \\", 109, 7, 2, {{0, 75}, {240, 0}}},
    {ui::kSolidLn, 0, 210, "19 -", 100, 155, 4, {{0, -75}, {150, 0}, {0, 50}, {30, 0}}},
    {ui::kDashedLn, ui::kNormWidth, 218, "23 /", 52, 60, 4, {{0, 25}, {120, 0}, {0, 50}, {30, 0}}},
};
constexpr int kRouteOrder[] = {2, 0, 1};

// The band: three bundles of ten parallel lines from the top edge down to the legend line.
// Line i of a bundle runs from (i, fromY) to (i + shift, toY).
struct BandBundle {
  int firstI;
  int fromY;
  int shift;
  int toY;
};
constexpr BandBundle kBandBundles[] = {
    {151, 0, -30, 105},
    {121, 105, 90, 135},
    {211, 135, 10, 175},
};
constexpr int kLinesPerBundle = 10;

// Draws one place box in the text style in force: outline, fill over it, number in the middle.
// The mono box's hatch is lit like the number, so there the number stands on a dark patch a
// pixel larger than its text all round.
void DrawMapBox(int x, int y, std::string_view label, bool mono) {
  ui::SetColor(15);
  ui::Rectangle(x, y, x + 27, y + 22);
  if (mono) {
    ui::SetFillStyle(7, 15);  // hatch
  } else {
    ui::SetFillStyle(ui::kSolidFill, 2);
  }
  ui::Bar(x, y, x + 27, y + 22);
  const int centreX = x + 14;
  const int centreY = y + 11;
  if (mono) {
    const int left = centreX - ui::TextWidth(label) / 2;
    const int top = centreY - ui::TextHeight(label) / 2;
    ui::SetFillStyle(ui::kSolidFill, 0);
    ui::Bar(left - 1, top - 1, left + ui::TextWidth(label), top + ui::TextHeight(label));
    ui::SetFillStyle(7, 15);
  }
  ui::SetColor(15);
  ui::OutTextXY(centreX, centreY, label);
}

void DrawStreetsAndPlaces(bool mono) {
  ui::SetFillStyle(ui::kSolidFill, 15);
  ui::SetTextJustify(ui::kCenterText, ui::kCenterText);
  ui::SetTextStyle(ui::kDefaultFont, ui::kHorizDir, 1);
  for (const MapRectangle& bar : kStreetBars) {
    ui::Bar(bar.left, bar.top, bar.right, bar.bottom);
  }
  for (const MapText& box : kPlaceBoxes) {
    DrawMapBox(box.x, box.y, box.text, mono);
  }
}

void DrawBand(bool mono) {
  if (mono) {
    ui::SetColor(15);
    ui::SetLineStyle(ui::kDashedLn, 0, ui::kNormWidth);
  } else {
    ui::SetColor(3);
    ui::SetLineStyle(ui::kSolidLn, 0, ui::kThickWidth);
  }
  for (const BandBundle& bundle : kBandBundles) {
    for (int i = bundle.firstI; i < bundle.firstI + kLinesPerBundle; ++i) {
      ui::Line(i, bundle.fromY, i + bundle.shift, bundle.toY);
    }
  }
}

// The names lie on the white bars, in the centred justification the boxes left.
void DrawStreetNames(bool mono) {
  ui::SetColor(mono ? 0 : 1);
  ui::SetTextStyle(ui::kSmallFont, ui::kHorizDir, 4);
  for (const MapText& name : kHorizontalNames) {
    ui::OutTextXY(name.x, name.y, name.text);
  }
  ui::SetTextStyle(ui::kSmallFont, ui::kVertDir, 4);
  for (const MapText& name : kVerticalNames) {
    ui::OutTextXY(name.x, name.y, name.text);
  }
}

void DrawLegends() {
  ui::SetTextStyle(ui::kSmallFont, ui::kHorizDir, 4);
  ui::SetTextJustify(ui::kLeftText, ui::kCenterText);
  ui::SetColor(15);
  for (const MapText& entry : kPlaceLegend) {
    ui::OutTextXY(entry.x, entry.y, entry.text);
  }
  for (const BusLine& bus : kBusLines) {
    ui::SetLineStyle(bus.style, 0, bus.width);
    ui::Line(kSwatchLeft, bus.swatchY, kSwatchRight, bus.swatchY);
    ui::OutTextXY(kLabelX, bus.swatchY - 1, bus.label);
  }
  ui::OutTextXY(275, 209, "autobusi");
}

void DrawBusRoutes(bool mono) {
  ui::SetColor(mono ? 0 : 1);
  for (int index : kRouteOrder) {
    const BusLine& bus = kBusLines[index];
    ui::SetLineStyle(bus.style, 0, bus.width);
    ui::MoveTo(bus.startX, bus.startY);
    for (int move = 0; move < bus.moveCount; ++move) {
      ui::LineRel(bus.moves[move][0], bus.moves[move][1]);
    }
  }
}

}  // namespace

void DrawBusMap(int originX, int originY, bool mono) {
  ui::SetViewPort(originX, originY, originX + kMapRight, originY + kMapBottom, true);
  ui::SetFillStyle(ui::kSolidFill, mono ? 0 : 1);
  ui::Bar(0, 0, kMapRight, kMapBottom);
  ui::SetColor(15);
  ui::Rectangle(0, 0, kMapRight, kMapBottom);
  ui::Line(0, kLegendTop, kMapRight, kLegendTop);
  DrawStreetsAndPlaces(mono);
  DrawBand(mono);
  DrawStreetNames(mono);
  DrawLegends();
  DrawBusRoutes(mono);
  ui::SetViewPort(0, 0, ui::GetMaxX(), ui::GetMaxY(), true);
}

}  // namespace screens
