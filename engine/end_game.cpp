// The end of the story: the verdict for the score, the bottom panel and the wireframe's parts.
#include "engine/end_game.h"

#include <array>
#include <cstdio>
#include <vector>

#include "engine/game.h"
#include "engine/game_state.h"
#include "engine/play_watcher.h"
#include "engine/score_gauge.h"
#include "screens/wireframe.h"
#include "ui/graph.h"
#include "ui/input.h"
#include "ui/program_end.h"

namespace engine {
namespace {

// Verdict rows run from 30 to 60: below the opening line at 20 and above row 70, where EndGame
// starts clearing, so the verdict stays up during the second animation.
constexpr std::array<VerdictLine, 1> kPelted = {{
    {30, "Gadjaju te paradajzima, paprikama, sargarepama. Potpuno si ih razocarao."},
}};
constexpr std::array<VerdictLine, 1> kSilent = {{
    {30, "Svi cute i mrko te gledaju. Vise su ocekivali od svog heroja."},
}};
constexpr std::array<VerdictLine, 1> kApplause = {{
    {30, "Prolomio se aplauz. Primio si poneku cestitku za solidno obavljen zadatak."},
}};
constexpr std::array<VerdictLine, 3> kCheering = {{
    {30, "Odusevljena masa skandira tvoje ime, bacaju cvece ka tebi. Vecina nosi"},
    {40, "parole sa natpisima \"Bravo, majstore!\", \"Dole MRAK!\" i sl."},
    {50, "Odlicno obavljen posao!"},
}};
constexpr std::array<VerdictLine, 4> kHero = {{
    {30, "Od buke aplauza i vike ne mozes nista da cujes. Ljudi su prosto razdusevljeni!"},
    {40, "Deca ti prilaze i traze autograme, devojke ti se bacaju oko vrata, KOSAR ti"},
    {50, "poklanja modem na 23 miliona bauda, dobijas novu kucu, i original novog VRAN-ja!"},
    {60, "Svi ti cestitaju na besprekorno obavljenom poslu!"},
}};

// Clears a page and writes the opening line and the verdict on it.
void DrawVerdictPage(int page, int band) {
  ui::SetActivePage(page);
  ui::ClearViewPort();
  int centre = ui::GetMaxX() / 2;
  // Centred on x and y only because EndGame sets the text justification before drawing the pages.
  ui::OutTextXY(centre, 20, kFinaleOpeningLine);
  for (const VerdictLine& line : VerdictLines(band)) {
    ui::OutTextXY(centre, line.y, line.text);
  }
}

// Draws the panel on a page and only then shows that page. The frame is drawn in colour 2 and the
// text in 4; in mono both stay 0, on the bar of colour 15.
void DrawBottomPanel(int page, std::int16_t score, double percentage, bool mono) {
  int maxX = ui::GetMaxX();
  int maxY = ui::GetMaxY();
  ui::SetActivePage(page);
  ui::SetFillStyle(ui::kSolidFill, 15);
  ui::Bar(0, maxY - 60, maxX, maxY);
  ui::SetColor(mono ? 0 : 2);
  ui::Rectangle(5, maxY - 55, maxX - 5, maxY - 5);
  if (!mono) {
    ui::SetColor(4);
  }
  ui::OutTextXY(maxX / 2, maxY - 35, ScoreLine(score));
  ui::OutTextXY(maxX / 2, maxY - 25, PercentageLine(percentage));
  ui::SetVisualPage(page);
}

}  // namespace

double ScorePercentage(std::int16_t score) {
  return static_cast<double>(score) / static_cast<double>(kFullScore) * 100.0;
}

// Truncation keeps a score in the lower band until it reaches the next whole percent: 55 of 108 is
// 50.93, so band 50 and kSilent, while 56 is 51.85, so band 51 and kApplause.
int VerdictBand(double percentage) {
  return static_cast<int>(percentage);
}

std::span<const VerdictLine> VerdictLines(int band) {
  // A score of 110 gives band 101 and no verdict lines, so the page holds the opening line alone.
  // A score of -1 still truncates to band 0.
  if (band < 0 || band > 100) {
    return {};
  }
  if (band <= 20) {
    return kPelted;
  }
  if (band <= 50) {
    return kSilent;
  }
  if (band <= 80) {
    return kApplause;
  }
  if (band <= 99) {
    return kCheering;
  }
  return kHero;
}

// 6 points give " 5.56" and full marks "100.00", which fills all six characters. The value is
// rounded here but truncated in VerdictBand, so the two can differ.
std::string PercentageText(double percentage) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%5.2f", percentage);
  return std::string(buffer).substr(0, 6);
}

std::string ScoreLine(std::int16_t score) {
  return "Tvoj skor je: " + std::to_string(score) + " od mogucih " + std::to_string(kFullScore) +
         " poena.";
}

std::string PercentageLine(double percentage) {
  return "Procenat izvrsenja zadatka: " + PercentageText(percentage) + "%";
}

std::vector<std::string> VerdictTexts(int band) {
  std::vector<std::string> texts = {std::string(kFinaleOpeningLine)};
  for (const VerdictLine& line : VerdictLines(band)) {
    texts.emplace_back(line.text);
  }
  return texts;
}

std::vector<std::string> FinaleTexts(std::int16_t score) {
  const double percentage = ScorePercentage(score);
  std::vector<std::string> texts = VerdictTexts(VerdictBand(percentage));
  texts.push_back(ScoreLine(score));
  texts.push_back(PercentageLine(percentage));
  return texts;
}

void EndGame(Game& game) {
  // Set first, because this function leaves only by an exception and returns nothing to its
  // caller.
  game.finaleStarted = true;
  std::int16_t score = ComputeScore(game.state);
  double percentage = ScorePercentage(score);
  int band = VerdictBand(percentage);
  bool mono = game.monoDisplay;

  ui::SetActivePage(1);
  ui::SetVisualPage(1);
  ui::SetColor(mono ? 15 : 1);
  ui::SetTextStyle(ui::kDefaultFont, ui::kHorizDir, 1);
  ui::SetTextJustify(ui::kCenterText, ui::kCenterText);
  DrawVerdictPage(0, band);
  DrawVerdictPage(1, band);
  Watcher().FinaleLines(VerdictTexts(band));

  screens::RunWireframe(game.wireframe, true, mono);

  // Shows page 1 while the panel is drawn on page 0; that call then shows page 0, which leaves
  // page 1 hidden for its own panel.
  ui::SetVisualPage(1);
  DrawBottomPanel(0, score, percentage, mono);
  DrawBottomPanel(1, score, percentage, mono);
  const std::string panel[] = {ScoreLine(score), PercentageLine(percentage)};
  Watcher().FinaleLines(panel);
  // Clears the middle band between the verdict and the panel for the second part.
  for (int page = 0; page <= 1; ++page) {
    // Both pages are cleared, since either may be shown next. The bar stops at maxY - 65, short of
    // the panel's top edge at maxY - 60.
    ui::SetActivePage(page);
    ui::SetFillStyle(ui::kSolidFill, 0);
    ui::Bar(0, 70, ui::GetMaxX(), ui::GetMaxY() - 65);
  }

  screens::RunWireframe(game.wireframe, false, mono);

  Watcher().PauseStarts(KeyPause::kFinale);
  ui::ReadKey();
  Watcher().PauseEnds(KeyPause::kFinale);
  ui::CloseGraph();
  // Thrown after the key and CloseGraph, so graphics are already closed when the stack unwinds.
  throw ui::ProgramEnd{0};
}

}  // namespace engine
