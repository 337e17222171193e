// The end of the story, started by the E action: the crowd's verdict, the score out of 108 and
// its percentage, and the animation of the word VRAN.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Game;

// The line above every verdict.
inline constexpr std::string_view kFinaleOpeningLine =
    "Izlazis iz aerodroma ispred koga te ceka gomila ljudi.";

// One line of a verdict and the row it is centred on.
struct VerdictLine {
  int y = 0;
  std::string_view text;
};

// The percentage of the 108 possible points: the division first, then the multiplication.
double ScorePercentage(std::int16_t score);
// The percentage truncated toward zero: what chooses the verdict.
int VerdictBand(double percentage);
// The lines of the verdict of a band; none below 0 or above 100.
std::span<const VerdictLine> VerdictLines(int band);
// Two decimals, rounded, right-aligned in 5 characters, cut to the first 6.
std::string PercentageText(double percentage);
// The two lines of the bottom panel.
std::string ScoreLine(std::int16_t score);
std::string PercentageLine(double percentage);
// The texts of the verdict page for a band: the opening line and the verdict's lines.
std::vector<std::string> VerdictTexts(int band);
// The finale's texts for this score, as they stand on the screen from the top: the opening
// line, the verdict and the two lines of the bottom panel.
std::vector<std::string> FinaleTexts(std::int16_t score);

// Shows the finale, waits for a key and ends the program with exit code 0; does not return.
[[noreturn]] void EndGame(Game& game);

}  // namespace engine
