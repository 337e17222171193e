#include "engine/end_game.h"

#include "engine/game.h"
#include "engine/score_gauge.h"
#include "ui/graph.h"
#include "ui/program_end.h"

namespace engine {

// END-OF-GAME PLACEHOLDER: the finale with its verdict, panel and wireframe animation comes
// here. Until then the story ends quietly once the score is known.
void EndGame(Game& game) {
  ComputeScore(game.state);
  ui::CloseGraph();
  throw ui::ProgramEnd{0};
}

}  // namespace engine
