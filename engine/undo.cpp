// Taking back commands: a point kept for each command that changed the game.
#include "engine/undo.h"

#include "engine/game.h"

namespace engine {
namespace {

// The last score and last room are not compared, so a change in those alone keeps no point.
bool SameState(const GameState& a, const GameState& b) {
  return a.room == b.room && a.flags == b.flags && a.carried == b.carried;
}

}  // namespace

void NoteCommandTyped(UndoHistory& history, const Game& game) {
  history.typed = UndoPoint{game.state, game.lastScore, game.lastRoom};
}

void NoteCommandDone(UndoHistory& history, const Game& game) {
  // With nothing noted, as after ForgetCommands, no point is added.
  if (history.typed && !SameState(history.typed->state, game.state)) {
    history.points.push_back(*history.typed);
  }
  // Cleared so that a second call without a new command cannot add the same point twice.
  history.typed.reset();
}

void ForgetCommands(UndoHistory& history) {
  history.points.clear();
  history.typed.reset();
}

bool TakeBackCommand(UndoHistory& history, Game& game) {
  if (history.points.empty()) {
    return false;
  }
  // A reference into the vector, so pop_back must wait until the fields are copied.
  const UndoPoint& point = history.points.back();
  game.state = point.state;
  game.lastScore = point.lastScore;
  game.lastRoom = point.lastRoom;
  game.roomChanged = false;
  history.points.pop_back();
  return true;
}

}  // namespace engine
