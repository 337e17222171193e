// game: the VRAN 4 adventure engine, playing the story of the current directory.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_options.h"
#include "engine/turn_loop.h"
#include "ui/display_choice.h"
#include "ui/graph.h"
#include "ui/sdl_backend.h"
#include "ui/standard_streams.h"

// Turns the command line into options, then runs the game on an SDL backend and returns its exit
// code. Bad arguments and a help request return before any display is chosen.
int main(int argc, char** argv) {
  ui::OpenStandardStreams();
  engine::GameOptions options;
  std::string error;
  if (!engine::ParseGameOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    // The usage text is printed by explicit length, so it needs no terminating null.
    std::fprintf(stderr, "game: %s\n%.*s", error.c_str(),
                 static_cast<int>(engine::kGameUsage.size()), engine::kGameUsage.data());
    return 2;
  }
  if (options.help) {
    std::fwrite(engine::kGameUsage.data(), 1, engine::kGameUsage.size(), stdout);
    return 0;
  }
  ui::ChooseDisplay(options.display);
  ui::SdlOptions sdlOptions;
  sdlOptions.fullscreen = options.fullscreen;
  auto backend = std::make_unique<ui::SdlBackend>(sdlOptions);
  ui::AttachBackend(backend.get());
  static engine::Game game;
  int code = engine::GameMain(game);
  // The local unique_ptr destroys the backend on return, so the pointer handed out above is
  // withdrawn first.
  ui::AttachBackend(nullptr);
  return code;
}
