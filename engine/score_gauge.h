// The score, the VRAN/MRAK sales gauge that shows it, and the jingles of its changes.
#pragma once

#include <cstdint>

#include "engine/game_state.h"

namespace engine {

struct Game;

// The points "poeni.avd" gives to each set flag, summed (signed 16-bit).
std::int16_t ComputeScore(const GameState& state);
// The points of one two-character pair of "poeni.avd" (0 when it is no number).
int PairPoints(char first, char second);
// Plays a jingle when the score changed since the last drawing, then draws the gauge on the
// active page.
void DrawScoreGauge(Game& game);
void PlayRisingJingle(bool soundOn);
void PlayFallingJingle(bool soundOn);

}  // namespace engine
