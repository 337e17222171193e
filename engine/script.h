// The condition/action language of the story, in its two dialects: one alternative of a
// command, and whole script files run entry by entry.
#pragma once

#include <string_view>

namespace engine {

struct Game;

// Runs the command record's conditionAlternative and then, when every condition held, its
// actionAlternative (both consumed), in the command dialect. True when the conditions held.
bool RunCommandAlternative(Game& game);

// Runs every entry of a script file in the room dialect on the command record, then prints its
// answer into the window.
void RunScriptFile(Game& game, std::string_view fileName);

}  // namespace engine
