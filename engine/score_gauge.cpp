// Placeholder until the gauge is built.
#include "engine/score_gauge.h"

namespace engine {
std::int16_t ComputeScore(const GameState&) { return 0; }
int PairPoints(char, char) { return 0; }
void DrawScoreGauge(Game&) {}
void PlayRisingJingle(bool) {}
void PlayFallingJingle(bool) {}
}  // namespace engine
