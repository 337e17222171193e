// The game: everything the main program owns for one run, shared by the engine's parts.
#pragma once

#include <cstdint>

#include "engine/command_record.h"
#include "engine/game_state.h"
#include "engine/interpreter_observer.h"
#include "engine/session_observer.h"
#include "engine/settings.h"
#include "engine/text.h"
#include "engine/text_window.h"
#include "screens/wireframe.h"

namespace engine {

struct Game {
  GameState state;
  CommandParser command;  // the command record: the words being run and their answer
  TextWindow window;
  Settings settings;
  bool monoDisplay = false;
  bool roomChanged = false;
  std::int16_t lastScore = 0;
  Text lastCommand;  // the input line's F3 recall
  std::int16_t lastRoom = 0;
  screens::WireframeFrames wireframe;  // the ending's animation frames, kept between its parts
  bool finaleStarted = false;          // set by EndGame, so tools can tell how the game ended
  // A tool following the run (avd run --trace); the game has none.
  InterpreterObserver* observer = nullptr;
  // The session's aids beside the game (looking back, undo, transcript, recording, speech);
  // none plays the game alone.
  SessionObserver* session = nullptr;
};

}  // namespace engine
