// game for the web page: prepares its play folder in the browser's storage, has the page ask
// the settings the first time, then plays the story there on the display the page chose.
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/function_keys.h"
#include "engine/play_watcher.h"
#include "engine/session.h"
#include "engine/text_window.h"
#include "engine/turn_loop.h"
#include "install/settings_file.h"
#include "ui/console.h"
#include "ui/display_choice.h"
#include "ui/graph.h"
#include "ui/web_backend.h"
#include "web/play_folder.h"

// Implemented in web/page_library.js.
extern "C" {
// Writes what changed in the storage's folders to the browser's database; returns when done.
void vran_page_sync();
// Shows the settings form; returns once the page has written "config.avd" into `folder`.
void vran_page_ask_settings(const char* folder);
// A line added to the message window, its bytes as they are: what the page's tests compare.
void vran_page_line(const char* bytes, int length);
// Console text, already UTF-8, shown on the page when the game has ended.
void vran_page_console(const char* utf8, int length);
// The game has ended with this exit code.
void vran_page_over(int exitCode);
// Writes the names of the display chosen, as the game's options name them, into the buffers
// of `capacity` bytes each; an empty name is none.
void vran_page_display(char* adapter, char* phosphor, char* palette, int capacity);
}

// Implemented in web/play_library.js; every text is UTF-8, ended by a zero unless its length is
// given.
extern "C" {
void vran_play_line(const char* utf8, int length);
void vran_play_gauge(const char* mrak, const char* vran);
void vran_play_pause(const char* pause, int started);
void vran_play_finale(const char* utf8, int length);
void vran_play_command(const char* utf8);
void vran_play_input(const char* utf8);
}

namespace {

namespace fs = std::filesystem;

// The browser's storage is mounted on /vran; the page bundles the story in /story.
const fs::path kBundledStory = "/story";
const fs::path kBundledPlay = "/vran/play";
const fs::path kBundledStamp = "/vran/play.story";
const fs::path kOwnPlay = "/vran/own";

// The play folder: the bundled story's, or with the argument "own" the story the player
// brought (the page copies its files in).
fs::path PreparePlayFolder(bool own) {
  std::error_code error;
  if (!own) {
    web::RefreshPlayFolder(kBundledStory, kBundledPlay, kBundledStamp);
    return kBundledPlay;
  }
  fs::create_directories(kOwnPlay, error);
  web::CopySettingsIfMissing(kBundledPlay, kOwnPlay);
  return kOwnPlay;
}

// The display the page chose; a name the game does not know counts as none, which plays on VGA.
ui::DisplayChoice PageDisplay() {
  std::array<char, 16> adapter{};
  std::array<char, 16> phosphor{};
  std::array<char, 16> palette{};
  vran_page_display(adapter.data(), phosphor.data(), palette.data(),
                    static_cast<int>(adapter.size()));
  ui::DisplayChoice choice;
  choice.adapter = ui::AdapterNamed(adapter.data());
  choice.phosphor = ui::PhosphorNamed(phosphor.data()).value_or(ui::Phosphor::kWhite);
  choice.palette = ui::PaletteNamed(palette.data()).value_or(ui::Palette::kOriginal);
  return choice;
}

// Hands what the game shows besides its pixels to the page, as text.
struct PageWatcher : engine::PlayWatcher {
  static const char* Name(engine::KeyPause pause) {
    switch (pause) {
      case engine::KeyPause::kIntro:
        return "intro";
      case engine::KeyPause::kBusMap:
        return "busMap";
      case engine::KeyPause::kFinale:
        return "finale";
    }
    return "";
  }
  void GaugeShown(std::string_view mrak, std::string_view vran) override {
    vran_play_gauge(std::string(mrak).c_str(), std::string(vran).c_str());
  }
  void PauseStarts(engine::KeyPause pause) override { vran_play_pause(Name(pause), 1); }
  void PauseEnds(engine::KeyPause pause) override { vran_play_pause(Name(pause), 0); }
  void FinaleLines(std::span<const std::string> lines) override {
    std::string text;
    for (const std::string& line : lines) {
      text += ui::Cp437TextToUtf8(line);
      text += '\n';
    }
    vran_play_finale(text.data(), static_cast<int>(text.size()));
  }
  void CommandTaken(std::string_view line) override {
    vran_play_command(ui::Cp437TextToUtf8(line).c_str());
  }
  void InputEdited(std::string_view line) override {
    vran_play_input(ui::Cp437TextToUtf8(line).c_str());
  }
};

}  // namespace

// The 15 bytes of "config.avd" for the form's answers, as install writes them for the same
// answers; `name` is UTF-8, stored in code page 437.
extern "C" EMSCRIPTEN_KEEPALIVE void vran_settings_bytes(int lowercase, int echo, const char* name,
                                                         int sound, char* out) {
  std::string bytes;
  bytes += static_cast<char>(lowercase != 0 ? 1 : 0);
  bytes += static_cast<char>(echo != 0 ? 1 : 0);
  bytes += install::UserNameField(ui::Utf8ToCp437(name));
  bytes += static_cast<char>(sound != 0 ? 1 : 0);
  bytes.copy(out, bytes.size());
}

// The status line's text, which names the function keys, for the page's key bar.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vran_status_line() {
  static const std::string text(engine::kStatusLineText);
  return text.c_str();
}

// Code page 437 bytes as UTF-8 text, for the form that shows the settings' name.
extern "C" EMSCRIPTEN_KEEPALIVE void vran_cp437_to_utf8(const unsigned char* bytes, int length,
                                                        char* out, int capacity) {
  const std::string text = ui::Cp437TextToUtf8(std::string_view(
      reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(std::max(length, 0))));
  const std::size_t size = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
  text.copy(out, size);
  out[size] = '\0';
}

int main(int argc, char** argv) {
  const bool own = argc > 1 && std::string_view(argv[1]) == "own";
  const fs::path play = PreparePlayFolder(own);
  vran_page_sync();
  std::error_code error;
  if (!fs::exists(play / install::kSettingsFileName, error)) {
    vran_page_ask_settings(play.c_str());
  }
  chdir(play.c_str());
  // After the settings: the first visit's form chooses the display too.
  ui::ChooseDisplay(PageDisplay());

  ui::SetConsoleSink(
      [](std::string_view text) { vran_page_console(text.data(), static_cast<int>(text.size())); });
  engine::SetLineListener([](std::string_view line) {
    vran_page_line(line.data(), static_cast<int>(line.size()));
    const std::string text = ui::Cp437TextToUtf8(line);
    vran_play_line(text.data(), static_cast<int>(text.size()));
  });
  static PageWatcher watcher;
  engine::SetPlayWatcher(&watcher);
  auto backend = std::make_unique<ui::WebBackend>();
  ui::AttachBackend(backend.get());
  static engine::Game game;
  // Looking back (PgUp, PgDn) and undo (Ctrl+Z) on the page as in the window.
  static engine::Session session;
  session.Attach(game);
  const int code = engine::GameMain(game);
  ui::AttachBackend(nullptr);
  vran_page_sync();
  vran_page_over(code);
  return code;
}
