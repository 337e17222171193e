// The score gauge: a sales race of VRAN against MRAK in the top-left corner, with its jingle.
#include <cstdlib>
#include <string>

#include "engine/game.h"
#include "engine/play_watcher.h"
#include "engine/score_gauge.h"
#include "ui/graph.h"

namespace engine {
namespace {

// The value in tenths with exactly one decimal and no leading blanks: 46 is "4.6".
std::string TenthsLabel(int value) {
  int magnitude = std::abs(value);
  std::string label = value < 0 ? "-" : "";
  label += std::to_string(magnitude / 10);
  label += '.';
  label += std::to_string(magnitude % 10);
  return label;
}

// The bars stand on row 72 of the panel; the label floats 10 pixels above a bar's top.
void DrawSalesBar(int left, int value, int fillColour) {
  int top = 72 - value / 3;
  ui::SetFillStyle(ui::kSolidFill, fillColour);
  ui::Bar(left, top, left + 20, 72);
}

void DrawSalesLabel(int centre, int value) {
  ui::OutTextXY(centre, 62 - value / 3, TenthsLabel(value));
}

// Sound before drawing: at most one jingle, and only when the score moved since the last time.
void SoundScoreChange(Game& game, std::int16_t score) {
  if (score < game.lastScore) {
    game.lastScore = score;
    PlayFallingJingle(game.settings.soundOn);
  }
  if (game.lastScore < score) {
    game.lastScore = score;
    PlayRisingJingle(game.settings.soundOn);
  }
}

void DrawPanelBackground(bool mono) {
  ui::SetColor(1);
  ui::SetFillStyle(ui::kSolidFill, mono ? 15 : 1);
  ui::Bar(15, 15, 175, 105);  // shadow
  ui::SetFillStyle(ui::kSolidFill, mono ? 0 : 15);
  ui::Bar(10, 10, 170, 100);  // face
  if (mono) {
    ui::SetColor(15);
    ui::Rectangle(10, 10, 170, 100);
  }
}

}  // namespace

void DrawScoreGauge(Game& game) {
  std::int16_t score = ComputeScore(game.state);
  SoundScoreChange(game, score);
  int half = score / 2;  // truncates toward zero, as the 16-bit division does
  int vran = half + 46;
  int mrak = 60 - half;

  DrawPanelBackground(game.monoDisplay);
  ui::SetViewPort(10, 10, 170, 100, true);
  ui::SetTextStyle(ui::kSmallFont, ui::kHorizDir, 4);
  ui::SetTextJustify(ui::kCenterText, ui::kCenterText);
  ui::SetColor(1);
  ui::OutTextXY(80, 10, "Prodaja VRAN-ja i MRAK-a");
  ui::OutTextXY(80, 20, "u milionima primeraka");
  ui::SetLineStyle(ui::kSolidLn, 0, ui::kNormWidth);
  ui::Line(5, 75, 155, 75);
  DrawSalesBar(30, mrak, 1);
  DrawSalesBar(110, vran, 2);
  DrawSalesLabel(40, mrak);
  DrawSalesLabel(120, vran);
  ui::OutTextXY(40, 82, "MRAK");
  ui::OutTextXY(120, 82, "VRAN");
  ui::SetViewPort(0, 0, ui::GetMaxX(), ui::GetMaxY(), true);
  Watcher().GaugeShown(TenthsLabel(mrak), TenthsLabel(vran));
}

}  // namespace engine
