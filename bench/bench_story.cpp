// The benchmarks' play folders: a built story copied with settings, and the limits story.
#include "bench/bench_story.h"

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/command_parser.h"
#include "engine/data_file.h"
#include "engine/game_state.h"
#include "play/settings_file.h"

namespace bench {

namespace {

// The story's limits: the most commands a word list holds, every object and every flag.
constexpr int kCommands = engine::kLargestNumber;
constexpr int kObjects = engine::kObjectCount;
constexpr int kFlags = engine::kFlagCount;
constexpr int kPassageFileLines = 99;
constexpr int kScriptEntries = 61;

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Plain lines scrambled as the game stores them, each ended by CR LF.
void WriteDataFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (std::string line : lines) {
    engine::ScrambleLine(line);
    bytes += line;
    bytes += "\r\n";
  }
  WriteBytes(path, bytes);
}

// One signature point and four blank pictures: the intro shows next to nothing.
void WriteBlankIntro(const std::filesystem::path& folder) {
  WriteBytes(folder / "potpis.avd", std::string("\x0A\x00\x0A\x00", 4));
  for (auto [name, blockBytes] : {std::pair{"pic1.avd", 6298}, std::pair{"pic1herc.avd", 1579}}) {
    std::string block(static_cast<std::size_t>(blockBytes), '\0');
    block[0] = 100;
    block[2] = 120;
    WriteBytes(folder / name, block + block + block + block);
  }
}

std::string TwoDigits(int number) {
  return std::string(1, static_cast<char>('0' + number / 10)) +
         static_cast<char>('0' + number % 10);
}

// Commands and their action files. Every action file has its 118 lines; only the last
// command's pair for the last object does anything: it walks between rooms 1 and 2.
void WriteCommands(const std::filesystem::path& folder) {
  std::vector<std::string> commands;
  commands.reserve(kCommands);
  for (int i = 1; i <= kCommands; ++i) {
    commands.push_back("GLAGOL" + std::to_string(i) + ";RADNJA" + std::to_string(i) + ";");
  }
  WriteDataFile(folder / "komande.avd", commands);
  std::string blank;
  for (int line = 0; line < engine::kActionFileLines; ++line) {
    blank += "\r\n";
  }
  for (int i = 1; i < kCommands; ++i) {
    WriteBytes(folder / engine::DataFileName(i, "obj.avd"), blank);
  }
  std::vector<std::string> walk(engine::kActionFileLines, "S7;S8;");
  walk[2 * kObjects - 2] = "S1;S2;";
  walk[2 * kObjects - 1] = "S2X019499;S1X019499;";
  WriteDataFile(folder / engine::DataFileName(kCommands, "obj.avd"), walk);
}

void WriteObjectsAndPoints(const std::filesystem::path& folder) {
  std::vector<std::string> objects;
  for (int i = 1; i <= kObjects; ++i) {
    objects.push_back("STVAR" + std::to_string(i) + ";PREDMET" + std::to_string(i) + ";");
  }
  WriteDataFile(folder / "objekti.avd", objects);
  std::string points;
  for (int i = 1; i <= kFlags; ++i) {
    points += i % 3 == 0 ? " 2" : "01";
  }
  WriteDataFile(folder / "poeni.avd", {points});
}

// Passage files 01..05 of 99 lines each, every line as wide as the window shows.
void WritePassages(const std::filesystem::path& folder) {
  for (int file = 1; file <= 5; ++file) {
    std::vector<std::string> lines;
    for (int line = 1; line <= kPassageFileLines; ++line) {
      std::string text = "Datoteka " + std::to_string(file) + ", red " + std::to_string(line) + ":";
      text.resize(70, '.');
      lines.push_back(text);
    }
    WriteDataFile(folder / (TwoDigits(file) + "txt.avd"), lines);
  }
}

// Four scripts of 61 entries: 60 whose conditions test a room, a flag and an object and fail,
// and a last one that holds and shows a passage from the end of the script's own file.
void WriteScripts(const std::filesystem::path& folder) {
  const char* names[] = {"1spec.avd", "1room.avd", "2room.avd", "3room.avd"};
  for (int script = 0; script < 4; ++script) {
    std::vector<std::string> lines;
    for (int entry = 1; entry < kScriptEntries; ++entry) {
      lines.push_back("S" + std::to_string(1000 + entry) + "F" + std::to_string(entry) + "N" +
                      std::to_string(entry % kObjects + 1));
      lines.push_back("F" + std::to_string(entry) + "X" + TwoDigits(script + 2) + "0106");
    }
    lines.push_back("T0");
    lines.push_back("X" + TwoDigits(script + 2) + "9499");
    WriteDataFile(folder / names[script], lines);
  }
}

// Writes "config.avd" as install writes it: typed letters small, echo on, the player "igrac",
// no sound.
void WriteSettings(const std::filesystem::path& folder) {
  play::Settings settings = play::DefaultSettings("igrac");
  settings.soundOn = false;
  WriteBytes(folder / play::kSettingsFileName, play::SettingsBytes(settings));
}

// Waits until the folder's files have settled, as those of a story installed before the game
// starts have: the game keeps what it reads only of files unchanged for two seconds.
void WaitUntilSettled() {
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
}

}  // namespace

std::string LimitsCommand() {
  return "glagol" + std::to_string(kCommands) + " stvar" + std::to_string(kObjects);
}

void CopyStory(const std::filesystem::path& story, const std::filesystem::path& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(story)) {
    if (entry.is_regular_file()) {
      std::filesystem::copy_file(entry.path(), folder / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
    }
  }
  WriteSettings(folder);
  WaitUntilSettled();
}

void WriteLimitsStory(const std::filesystem::path& folder) {
  WriteCommands(folder);
  WriteObjectsAndPoints(folder);
  WritePassages(folder);
  WriteScripts(folder);
  WriteBlankIntro(folder);
  WriteSettings(folder);
  WaitUntilSettled();
}

}  // namespace bench
