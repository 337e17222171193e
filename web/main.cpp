// game for the web page: takes the story the page brought (a story package it unzipped, or the
// own story's folder), prepares its play folder in the browser's storage through the play
// folder's module, then plays the story there on the display the page chose. The page's forms
// and its reading of packages reach the settings, the play folders and the rules of stories and
// packages through the functions exported here.
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/function_keys.h"
#include "engine/game.h"
#include "engine/play_watcher.h"
#include "engine/session.h"
#include "engine/session_transcript.h"
#include "engine/text_window.h"
#include "engine/turn_loop.h"
#include "package/package_check.h"
#include "package/package_rules.h"
#include "package/zip_directory.h"
#include "play/refresh_play_folder.h"
#include "play/settings_file.h"
#include "play/story_files.h"
#include "ui/console.h"
#include "ui/display_choice.h"
#include "ui/files.h"
#include "ui/folders.h"
#include "ui/graph.h"
#include "ui/typed_letters.h"
#include "ui/web_backend.h"
#include "web/play_folder.h"

// Implemented in web/page_library.js.
extern "C" {
// Waits for the story the page brings: the folder it unzipped a story package into, or "own"
// for the own story's play folder, into `out`; returns 0, or 1 with why the story cannot be
// played (UTF-8) in `out`.
int vran_page_story(char* out, int capacity);
// What the story says of itself, for the tab and the text for a screen reader: its title
// (empty when it has none), the play folder, the cover's PNG bytes (none when it has none) and
// the descriptions of the intro's four pictures and of the bus map in that order, each ended by
// a zero byte.
void vran_page_story_shown(const char* title, const char* folder, const char* cover,
                           int coverLength, const char* descriptions, int descriptionsLength);
// Returns once every file written so far is in the browser's database.
void vran_page_sync();
// Brings the player's files of the storage folder that other tabs wrote since this one read
// them into the folder; returns when they are there.
void vran_page_refresh(const char* folder);
// The settings were written with the defaults: the page says where they are changed.
void vran_page_first_visit();
// The story cannot be played, for this reason (UTF-8); the page offers the bundled story.
void vran_page_refused(const char* utf8, int length);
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

// The browser's storage is mounted on /vran.
constexpr std::string_view kStorage = "/vran/";
constexpr const char* kStorageFolder = "/vran";
const std::string kBundledPlay = std::string(kStorage) + web::kBundledPlayName;
const std::string kOwnPlay = std::string(kStorage) + web::kOwnPlayName;
// The one game of the page, for the functions the page calls while it plays.
engine::Game* pageGame = nullptr;

// Before the game reads a file of the player's (a position, the settings), the latest version
// that any tab stored comes in. The story's data files are this tab's own.
void RefreshBeforeRead(const char* name) {
  std::string path = name;
  if (path.empty() || path.front() != '/') {
    std::array<char, 512> folder{};
    if (getcwd(folder.data(), folder.size()) == nullptr) {
      return;
    }
    path = std::string(folder.data()) + "/" + path;
  }
  const std::size_t slash = path.rfind('/');
  const std::string folder = path.substr(0, slash);
  if (!path.starts_with(kStorage) || !play::IsPlayerFileName(path.substr(slash + 1))) {
    return;
  }
  vran_page_refresh(folder.c_str());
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

// Copies UTF-8 text into the page's buffer, cut to fit; returns the whole text's length.
int GiveText(std::string_view text, char* out, int capacity) {
  if (capacity > 0) {
    const std::size_t size = std::min(text.size(), static_cast<std::size_t>(capacity - 1));
    text.copy(out, size);
    out[size] = '\0';
  }
  return static_cast<int>(text.size());
}

}  // namespace

// The settings of a play folder for the form: lowercase, echo and sound into `answers`, the name
// as UTF-8 into `name`. 0 when the folder has none that can be read.
extern "C" EMSCRIPTEN_KEEPALIVE int vran_read_settings(const char* folder, int* answers, char* name,
                                                       int capacity) {
  std::string bytes;
  ui::ReadPlainFile(std::string(folder) + "/" + play::kSettingsFileName, play::kLargestStoryFile,
                    bytes);
  const std::optional<play::Settings> settings = play::SettingsFromBytes(bytes);
  if (!settings) {
    return 0;
  }
  answers[0] = settings->lowercaseInput ? 1 : 0;
  answers[1] = settings->echoCommands ? 1 : 0;
  answers[2] = settings->soundOn ? 1 : 0;
  GiveText(ui::Cp437TextToUtf8(settings->userName), name, capacity);
  return 1;
}

// Writes the form's answers as the play folder's settings, as install writes the same answers;
// `name` is UTF-8, kept in code page 437 as install keeps a typed name: letters folded, as many
// whole letters as the settings hold. Returns 0 or the DOS error.
extern "C" EMSCRIPTEN_KEEPALIVE int vran_write_settings(const char* folder, int lowercase, int echo,
                                                        const char* name, int sound) {
  play::Settings settings;
  settings.lowercaseInput = lowercase != 0;
  settings.echoCommands = echo != 0;
  settings.userName = ui::TypedTextToCp437(name, play::kUserNameMaxLength);
  settings.soundOn = sound != 0;
  return play::WriteSettingsFile(folder, settings);
}

// The status line's text, which names the function keys, for the page's key bar.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vran_status_line() {
  static const std::string text(engine::kStatusLineText);
  return text.c_str();
}

// The session's transcript as game --transcript writes it, for the page to offer: the lines
// the window keeps (the last engine::kKeptLines of the session) as UTF-8, a line end after
// each; empty before the game has begun. It stands until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vran_transcript() {
  static std::string text;
  text = pageGame != nullptr ? engine::TranscriptText(pageGame->window.history, 0) : "";
  return text.c_str();
}

// Whether a file of this name is a story's data file, which a story of one's own may bring.
extern "C" EMSCRIPTEN_KEEPALIVE int vran_is_story_file(const char* name) {
  return play::StoryDataFileName(name) ? 1 : 0;
}

// Whether a file of this name in a play folder may be the player's: exported, imported.
extern "C" EMSCRIPTEN_KEEPALIVE int vran_is_player_file(const char* name) {
  return play::IsPlayerFileName(name) ? 1 : 0;
}

// The player's files of a play folder, each name followed by a line end.
extern "C" EMSCRIPTEN_KEEPALIVE int vran_player_files(const char* folder, char* out, int capacity) {
  std::string names;
  for (const std::string& name : play::PlayerFiles(folder)) {
    names += name + "\n";
  }
  return GiveText(names, out, capacity);
}

// What keeps the files staged in `staged` from being a story, in the page's words; empty text
// when they make one.
extern "C" EMSCRIPTEN_KEEPALIVE int vran_staged_story_problem(const char* staged, char* out,
                                                              int capacity) {
  return GiveText(web::StagedStoryProblem(staged), out, capacity);
}

// Takes the staged story into the own play folder; what failed, or empty text.
extern "C" EMSCRIPTEN_KEEPALIVE int vran_take_staged_story(const char* staged, char* out,
                                                           int capacity) {
  return GiveText(web::TakeStagedStory(staged, kOwnPlay), out, capacity);
}

// The bounds of a story the page takes from outside, in bytes: a file of it, all of them, and a
// story package's file, into `bounds`.
extern "C" EMSCRIPTEN_KEEPALIVE void vran_story_bounds(int* bounds) {
  bounds[0] = static_cast<int>(play::kLargestStoryFile);
  bounds[1] = static_cast<int>(play::kLargestStory);
  bounds[2] = static_cast<int>(package::kLargestPackage);
}

// Whether these bytes start as a story package does, whatever the file is called.
extern "C" EMSCRIPTEN_KEEPALIVE int vran_is_story_package(const char* bytes, int length) {
  return package::StartsAsStoryPackage(std::string_view(bytes, static_cast<std::size_t>(length)))
             ? 1
             : 0;
}

// The entries of the story package in these bytes that the page is to unpack, once its records
// have passed every check of a package: a line each of the name, the zip method, where the
// packed bytes start, how many they are, how many they unpack to and their CRC-32, divided by
// tabs. Returns 0, or 1 with what is wrong, in the page's words.
extern "C" EMSCRIPTEN_KEEPALIVE int vran_package_entries(const char* bytes, int length, char* out,
                                                         int capacity) {
  const std::string_view view(bytes, static_cast<std::size_t>(length));
  std::string problem;
  package::ZipDirectory directory;
  if (!package::ReadPackageDirectory(view, directory, problem)) {
    GiveText("Ovo nije paket price koji se moze igrati: " + problem + ".", out, capacity);
    return 1;
  }
  std::string lines;
  for (const package::ZipEntryRecord& entry : directory.entries) {
    if (!package::IsUnpackedEntry(package::KindOfEntry(entry.name))) {
      continue;
    }
    lines += entry.name + "\t" + std::to_string(entry.method) + "\t" +
             std::to_string(entry.dataOffset) + "\t" + std::to_string(entry.packedSize) + "\t" +
             std::to_string(entry.size) + "\t" + std::to_string(entry.crc) + "\n";
  }
  GiveText(lines, out, capacity);
  return 0;
}

// What keeps the story package the page unzipped into `staged` from being played, in the page's
// words; empty text when it can be.
extern "C" EMSCRIPTEN_KEEPALIVE int vran_staged_package_problem(const char* staged, char* out,
                                                                int capacity) {
  return GiveText(web::StagedPackageProblem(staged), out, capacity);
}

namespace {

// Tells the page what the story says of itself.
void ShowStory(const web::PreparedFolder& prepared) {
  std::string descriptions;
  for (const std::string& text : prepared.descriptions) {
    descriptions += text;
    descriptions += '\0';
  }
  vran_page_story_shown(prepared.title.c_str(), prepared.play.c_str(), prepared.cover.data(),
                        static_cast<int>(prepared.cover.size()), descriptions.data(),
                        static_cast<int>(descriptions.size()));
}

// The story the page brings, its play folder made ready.
web::PreparedFolder PrepareStory() {
  std::array<char, 4096> place{};
  if (vran_page_story(place.data(), static_cast<int>(place.size())) != 0) {
    web::PreparedFolder refused;
    refused.problem = place.data();
    return refused;
  }
  if (std::string_view(place.data()) == web::kOwnPlayName) {
    return web::PrepareOwnFolder(kOwnPlay, kBundledPlay);
  }
  return web::PreparePackageFolder(place.data(), kStorageFolder);
}

}  // namespace

int main() {
  ui::SetBeforeReadHook(&RefreshBeforeRead);
  const web::PreparedFolder prepared = PrepareStory();
  vran_page_sync();
  if (!prepared.problem.empty()) {
    vran_page_refused(prepared.problem.data(), static_cast<int>(prepared.problem.size()));
    return 2;
  }
  ShowStory(prepared);
  if (prepared.defaultsWritten) {
    vran_page_first_visit();
  }
  chdir(prepared.play.c_str());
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
  pageGame = &game;
  // Looking back (PgUp, PgDn) and undo (Ctrl+Z) on the page as in the window.
  static engine::Session session;
  session.Attach(game);
  const int code = engine::GameMain(game);
  ui::AttachBackend(nullptr);
  vran_page_sync();
  vran_page_over(code);
  return code;
}
