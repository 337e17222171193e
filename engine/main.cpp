// game: the VRAN 4 adventure engine, playing the story of the current directory.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_options.h"
#include "engine/session.h"
#include "engine/session_aids.h"
#include "engine/speech_language.h"
#include "engine/turn_loop.h"
#include "ui/backend_tap.h"
#include "ui/display_choice.h"
#include "ui/graph.h"
#include "ui/sdl_backend.h"
#include "ui/speech_dispatcher.h"
#include "ui/standard_streams.h"

namespace {

// Starts the game from its command line: the options pick the display, speech and the session's
// aids are set up around one tap over the SDL backend, and GameMain plays with that tap attached.
// Complaints go to standard error under the program's name. Arguments or aids that fail end the
// program with code 2; help ends it with 0, and a played game with GameMain's code.
void Complain(std::string_view text) {
  std::fprintf(stderr, "game: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace

int main(int argc, char** argv) {
  ui::OpenStandardStreams();
  engine::GameOptions options;
  std::string error;
  if (!engine::ParseGameOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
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
  sdlOptions.speechKeys = options.speak;
  auto backend = std::make_unique<ui::SdlBackend>(sdlOptions);
  // Everything passes through the tap, which the recording and the speech keys listen at.
  ui::BackendTap tap(*backend);
  std::unique_ptr<ui::Speech> speech;
  if (options.speak) {
    speech = ui::OpenSpeechDispatcher(engine::StorySpeechLanguage(""), error);
    // Missing speech does not stop the game: the null pointer goes on to StartSessionAids and play
    // continues without it.
    if (!speech) {
      Complain("no speech (" + error + "): the game plays without it");
    }
  }
  static engine::Game game;
  static engine::Session session;
  session.Attach(game);
  engine::SessionAids aids;
  if (!engine::StartSessionAids(options, tap, speech.get(), Complain, session, aids, error)) {
    Complain(error);
    return 2;
  }
  ui::AttachBackend(&tap);
  int code = engine::GameMain(game);
  // The tap and the backend are locals of main, so the tap is detached before both are destroyed.
  ui::AttachBackend(nullptr);
  return code;
}
