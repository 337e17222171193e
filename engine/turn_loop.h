// Start-up and the turn loop of the game, with the built-in commands the loop answers itself.
#pragma once

#include <string_view>

#include "engine/game.h"
#include "engine/text.h"

namespace engine {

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
