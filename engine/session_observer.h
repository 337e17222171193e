// Not in the original: a seam for the aids of a session that sit beside the game (looking back,
// undo, the transcript, the recording, speech). The turn loop, the input line, loading, the bus
// map and the finale tell it where the play stands; without one the game runs as it always
// did.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/input_line.h"

namespace engine {

struct Game;

// Where the game waits for a key outside its input line and the intro.
enum class KeyPause { kBusMap, kFinale };

// How a session ended: the exit code of the program's end, or none when a scripted run ran out
// of keys.
struct SessionEnd {
  std::optional<int> exitCode;
};

// Every call has nothing to do unless an aid wants it. TakeKey (of LineKeyAid) sees the keys of
// the input line first.
struct SessionObserver : LineKeyAid {
  // The intro begins, a new start: it runs until a key is pressed.
  virtual void IntroStarts(Game& /*game*/) {}
  // The input line is about to wait for a command: the turn's scripts have run, the window
  // shows the turn's lines and the gauge its score.
  virtual void PromptReached(Game& /*game*/) {}
  // A command line was read; its echo is the next line added to the window, and then it runs.
  virtual void CommandRead(Game& /*game*/) {}
  // A position was loaded into the game.
  virtual void PositionLoaded(Game& /*game*/) {}
  // The game waits for a key outside its input line, with these texts on the screen (the
  // finale's lines; none for the intro and the map).
  virtual void PauseForKey(Game& /*game*/, KeyPause /*pause*/,
                           std::span<const std::string> /*texts*/) {}
  // The last command that changed the game was taken back, its line added to the window.
  virtual void Undone(Game& /*game*/) {}
  // The session is over (the game has closed its screen).
  virtual void SessionEnds(Game& /*game*/, const SessionEnd& /*end*/) {}

  bool TakeKey(std::uint8_t /*code*/, bool /*extended*/) override { return false; }
};

}  // namespace engine
