// game: the VRAN 4 adventure engine, playing the story of the current directory.
#include <memory>

#include "engine/turn_loop.h"
#include "ui/graph.h"
#include "ui/sdl_backend.h"

int main() {
  auto backend = std::make_unique<ui::SdlBackend>();
  ui::AttachBackend(backend.get());
  static engine::Game game;
  int code = engine::GameMain(game);
  ui::AttachBackend(nullptr);
  return code;
}
