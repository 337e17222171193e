// The engine's cost of one turn on a small story: the every-turn and room scripts, the parser
// with its action file, a passage, the window's redraw with its page flip and the score gauge.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data_file.h"
#include "engine/turn_loop.h"
#include "ui/graph.h"
#include "ui/headless_backend.h"
#include "ui/input.h"

namespace {

void WriteBytes(const std::string& name, const std::string& bytes) {
  std::FILE* file = std::fopen(name.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

void WriteDataFile(const std::string& name, const std::vector<std::string>& lines) {
  std::string bytes;
  for (std::string line : lines) {
    engine::ScrambleLine(line);
    bytes += line + "\r\n";
  }
  WriteBytes(name, bytes);
}

// The intro's files: one pen point and four blank pictures; a key typed ahead skips the intro.
void WriteIntroFiles() {
  WriteBytes("potpis.avd", std::string("\x0A\x00\x0A\x00", 4));
  std::string block(6298, '\0');
  block[0] = 100;
  block[2] = 120;
  WriteBytes("pic1.avd", block + block + block + block);
}

// A story of a few rooms: the command "uzmi kljuc" (command 9, object 30) answers from a
// passage and asks for the room scripts to run again, so every turn runs all four scripts.
void WriteStory() {
  std::vector<std::string> commands;
  for (int i = 1; i <= 9; ++i) {
    commands.push_back("GLAGOL" + std::to_string(i) + ";DRUGI" + std::to_string(i) + ";");
  }
  commands.back() = "UZMI;PODIGNI;";
  WriteDataFile("komande.avd", commands);
  std::vector<std::string> objects;
  for (int i = 1; i <= 58; ++i) {
    objects.push_back("PREDMET" + std::to_string(i) + ";STVAR" + std::to_string(i) + ";");
  }
  objects[29] = "KLJUC;MALI KLJUC;";
  WriteDataFile("objekti.avd", objects);
  std::vector<std::string> take(118, "S7;S8;");
  take[58] = "S2N30;S3;S1;";
  take[59] = "X010304;X010101;X010203C;";
  WriteDataFile("9obj.avd", take);
  WriteDataFile("01txt.avd",
                {"Stojis na stanici.", "#Kljuc", "Uzeo si mali kljuc.", "$U daljini laje pas."});
  WriteDataFile("1spec.avd", {"F1G2", "F3", "S1G4", "F4", "T9F5", "", "G6G7G8", ""});
  WriteDataFile("1room.avd", {"S1", "X010101", "S2", "X010202"});
  WriteDataFile("2room.avd", {"F9", "G9"});
  WriteDataFile("3room.avd", {"S3", "R0102"});
  std::string points;
  for (int i = 1; i <= 61; ++i) {
    points += i % 3 == 0 ? " 2" : "01";
  }
  WriteDataFile("poeni.avd", {points});
  std::string config = {0, 1, 5, 'i', 'g', 'r', 'a', 'c'};
  config.resize(14, '\0');
  config.push_back(0);
  WriteBytes("config.avd", config);
}

void BM_OneTurn(benchmark::State& state) {
  std::filesystem::path previous = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "vran-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("no scratch directory");
    return;
  }
  std::filesystem::current_path(pattern);
  WriteStory();
  WriteIntroFiles();
  ui::HeadlessBackend backend(ui::Adapter::kVga);
  ui::AttachBackend(&backend);
  backend.QueueKey(' ');
  static engine::Game game;
  engine::StartUp(game);
  for (auto _ : state) {
    backend.QueueText("uzmi kljuc\r");
    engine::RunTurn(game);
  }
  ui::CloseGraph();
  ui::AttachBackend(nullptr);
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(pattern);
}
BENCHMARK(BM_OneTurn)->Unit(benchmark::kMicrosecond);

}  // namespace
