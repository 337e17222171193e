// The SDL backend's error box: the text an error ended the game with (or the launcher's own
// errors), shown to a player who started it from the desktop and has no console to read it on.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "ui/console.h"
#include "ui/sdl_backend.h"

namespace ui {
namespace {

constexpr const char* kBoxTitle = "VRAN 4";
// The box shows each line of its text whole, however wide: longer lines are broken before it.
constexpr std::size_t kBoxColumns = 64;

}  // namespace

void SdlBackend::ShowError(std::string_view text) {
  const bool terminal =
      errorBox_.outputIsTerminal ? errorBox_.outputIsTerminal() : isatty(STDOUT_FILENO) != 0;
  if (terminal || text.empty()) {
    return;
  }
  const std::string shown = Cp437TextToUtf8(text);
  std::fprintf(stderr, "%s\n", shown.c_str());
  std::fflush(stderr);
  if (errorBox_.showMessageBox) {
    errorBox_.showMessageBox(kBoxTitle, shown);
  } else {
    ShowMessageBox(kBoxTitle, shown);
  }
}

void ShowMessageBox(const std::string& title, const std::string& text) {
  // Without a display there is no box to show; standard error has the text.
  const std::string lines = WrapText(text, kBoxColumns);
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), lines.c_str(), nullptr);
}

}  // namespace ui
