// The end of the story, started by the E action.
#pragma once

namespace engine {

struct Game;

// Ends the program with exit code 0; does not return.
[[noreturn]] void EndGame(Game& game);

}  // namespace engine
