// Not in the original: a seam for the aids of a session that sit beside the game (looking back,
// undo, the transcript, the recording, speech). The turn loop, the input line and loading tell
// it where the play stands; what the screen shows besides the window's lines (the gauge, the
// pauses for a key, the finale) is the play watcher's (play_watcher.h). Without one the game
// runs as it always did.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/input_line.h"

namespace engine {

struct Game;

// How a session ended: the exit code of the program's end, or none when a scripted run ran out
// of keys.
struct SessionEnd {
  std::optional<int> exitCode;
};

// Every call has nothing to do unless an aid wants it. TakeKey (of LineKeyAid) sees the keys of
// the input line first.
struct SessionObserver : LineKeyAid {
  // The input line is about to wait for a command: the turn's scripts have run, the window
  // shows the turn's lines and the gauge its score.
  virtual void PromptReached(Game& /*game*/) {}
  // A command line was read; its echo is the next line added to the window, and then it runs.
  virtual void CommandRead(Game& /*game*/) {}
  // A position was loaded into the game.
  virtual void PositionLoaded(Game& /*game*/) {}
  // The last command that changed the game was taken back, its line added to the window.
  virtual void Undone(Game& /*game*/) {}
  // The session is over (the game has closed its screen).
  virtual void SessionEnds(Game& /*game*/, const SessionEnd& /*end*/) {}

  bool TakeKey(std::uint8_t /*code*/, bool /*extended*/) override { return false; }
};

}  // namespace engine
