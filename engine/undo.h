// Not in the original: taking back commands, to the game as it stood when each command that
// changed it was typed, as far back as the session's start or the last position loaded.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/game_state.h"

namespace engine {

struct Game;

// What taking a command back puts back: the state, and the gauge's score and the room the turn
// loop had seen, as when the command was typed.
struct UndoPoint {
  GameState state;
  std::int16_t lastScore = 0;
  std::int16_t lastRoom = 0;
};

struct UndoHistory {
  std::vector<UndoPoint> points;   // the oldest first
  std::optional<UndoPoint> typed;  // the game when the last command was typed
};

// A command was typed: the game as it stands, kept when the command changes it.
void NoteCommandTyped(UndoHistory& history, const Game& game);
// The next prompt is reached: the command typed before, and the scripts of the turn after it,
// changed the state or did not.
void NoteCommandDone(UndoHistory& history, const Game& game);
// Nothing before this can be taken back (a position loaded, a new start).
void ForgetCommands(UndoHistory& history);
// Puts the game back as it was before the last command that changed it; false when there is
// none left.
bool TakeBackCommand(UndoHistory& history, Game& game);

}  // namespace engine
