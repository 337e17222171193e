// The condition/action language of the story, in its two dialects: one alternative of a
// command, and whole script files run entry by entry.
#pragma once

#include <string_view>

#include "engine/command_parser.h"

namespace engine {

struct Game;

// Runs record.conditionAlternative and then, when every condition held, record.actionAlternative
// (both consumed), in the command dialect. `success` tells whether the conditions held.
void RunCommandAlternative(Game& game, bool& success, CommandParser& record);

// Runs every entry of a script file in the room dialect on the shared record, then prints its
// answer into the window.
void RunScriptFile(Game& game, std::string_view fileName);

}  // namespace engine
