/*
 * Builds the world a fuzz target runs in: a scratch folder with a small scrambled story, a
 * headless graphics device and one game record. The first PrepareStory call enters the folder,
 * writes the files, then opens the device; later calls return the same record, so changes made by
 * one input stay in it. Scratch folders are noted in a shared list that an exit handler empties
 * from disk.
 */
#include "tests/fuzz/fuzz_story.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/data_file.h"
#include "engine/text_window.h"
#include "ui/console.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace fuzzing {

namespace {

// Owned here for the whole run, because AttachBackend is handed only a raw pointer.
std::unique_ptr<ui::HeadlessBackend> backend;

// The scratch folders made so far, removed at the end of the target.
std::vector<std::filesystem::path>& ScratchFolders() {
  static std::vector<std::filesystem::path> folders;
  return folders;
}

void RemoveScratchFolders() {
  std::error_code error;
  for (const std::filesystem::path& folder : ScratchFolders()) {
    std::filesystem::remove_all(folder, error);
  }
}

void WriteScrambled(const std::string& name, std::initializer_list<std::string> lines) {
  std::string bytes;
  for (std::string line : lines) {
    engine::ScrambleLine(line);
    bytes += line;
    bytes += "\r\n";
  }
  WriteRaw(name, bytes);
}

// An empty string still becomes a line ending, so the entries after it keep their line numbers.
void WriteStory() {
  WriteScrambled("komande.avd", {"UZMI;PODIGNI;", "IDI;", "GLEDAJ;", "OTVORI;"});
  std::initializer_list<std::string> objects = {"KLJUC;MALI KLJUC;", "MAPA;", "", "VRATA;"};
  WriteScrambled("objekti.avd", objects);
  WriteScrambled("1obj.avd", {"S1M1;S1;", "N1X010102;X010303;"});
  WriteScrambled("3obj.avd", {"", "", "F1;;", "P;X010101;"});
  WriteScrambled("01txt.avd", {"#Naslov", "Prva linija", "$Druga", "", "Peta"});
  WriteScrambled("1spec.avd", {"F2", "G2F3"});
  WriteScrambled("1room.avd", {"S1", "X010102"});
  WriteScrambled("2room.avd", {""});
  WriteScrambled("3room.avd", {""});
  std::string points(122, ' ');
  points[0] = '5';
  points[1] = '0';
  WriteScrambled("poeni.avd", {points});
}

}  // namespace

std::filesystem::path ScratchFolder(std::string_view purpose) {
  std::error_code error;
  // mkdtemp replaces the X's in place, so afterwards the pattern holds the real folder name.
  std::string pattern = (std::filesystem::temp_directory_path(error) /
                         ("vran-fuzz-" + std::string(purpose) + "-XXXXXX"))
                            .string();
  if (error || mkdtemp(pattern.data()) == nullptr) {
    std::abort();
  }
  // This call also constructs the static list before the handler is registered; exit runs in
  // reverse order, so the handler still finds the list alive.
  if (ScratchFolders().empty()) {
    std::atexit(RemoveScratchFolders);
  }
  ScratchFolders().emplace_back(pattern);
  return pattern;
}

std::string ScrambledLines(std::string_view plain, char forControl) {
  std::string file;
  std::size_t start = 0;
  // With <=, text ending in a line feed gives a last empty line: "a\n" becomes "a" and "", and
  // empty input becomes one empty line.
  while (start <= plain.size()) {
    std::size_t end = plain.find('\n', start);
    std::string line(plain.substr(start, end == std::string_view::npos ? plain.npos : end - start));
    for (char& c : line) {
      if (static_cast<unsigned char>(c) < 32) {
        c = forControl;
      }
    }
    engine::ScrambleLine(line);
    file += line + "\r\n";
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  return file;
}

void WriteRaw(const std::string& name, std::string_view bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  if (file == nullptr) {
    std::abort();
  }
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void ReopenDevice() {
  int driver = ui::kVga;
  int mode = ui::kVgaMed;
  ui::CloseGraph();
  ui::DiscardWaitingKeys();
  ui::InitGraph(driver, mode, "");
}

engine::Game& PrepareStory() {
  static engine::Game* game = nullptr;
  if (game != nullptr) {
    return *game;
  }
  // Must come before WriteStory, whose file names are relative to the current folder.
  if (chdir(ScratchFolder("story").c_str()) != 0) {
    std::abort();
  }
  WriteStory();
  ui::SetConsoleSink([](std::string_view) {});
  backend = std::make_unique<ui::HeadlessBackend>(ui::Adapter::kVga);
  backend->SetIdleLimitMicros(1'000'000);
  ui::AttachBackend(backend.get());
  ui::RegisterAllBuiltIns();
  ReopenDevice();
  game = new engine::Game;
  // Needs the open device, since the window's far corner is computed from the screen size.
  engine::Init(game->window, 10, 110, ui::GetMaxX() - 20, ui::GetMaxY() - 120, false, false);
  return *game;
}

}  // namespace fuzzing
