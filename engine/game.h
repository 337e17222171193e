// The game: everything the main program owns for one run, start-up and the turn loop.
#pragma once

#include <cstdint>

#include "engine/command_record.h"
#include "engine/game_state.h"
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
};

// Start-up and the turn loop in the current directory, on the attached backend. Never returns:
// every end of the program is thrown as ui::ProgramEnd with its exit code.
[[noreturn]] void RunGame(Game& game);

// Start-up: graphics, settings, the window, the start values and the fixed parts of the screen.
void StartUp(Game& game);

// One turn after start-up: scripts, redraw, gauge, one command read and dispatched.
void RunTurn(Game& game);

// Upper-cases "a".."z"; every other byte stays.
Text UpperCase(std::string_view text);

// Splits a command line at its first blank: the verb before it, the noun after it (further
// blanks stay in the noun; no blank gives an empty noun).
void SplitCommand(std::string_view commandLine, Text& verb, Text& noun);

// Runs the game and returns its exit code (graphics closed on every way out).
int GameMain(Game& game);

}  // namespace engine
