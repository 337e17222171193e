// Any plain text as a room script: run with the room dialect on a game in progress.
#include <string>

#include "engine/data_file.h"
#include "engine/script.h"
#include "tests/fuzz/fuzz_story.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Game& game = fuzzing::PrepareStory();
  engine::SetStartValues(game.state);
  // The input's lines, scrambled, make the script file.
  std::string plain(reinterpret_cast<const char*>(data), size);
  std::string file;
  std::size_t start = 0;
  while (start <= plain.size()) {
    std::size_t end = plain.find('\n', start);
    std::string line = plain.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (char& c : line) {
      if (static_cast<unsigned char>(c) < 32) {
        c = ' ';
      }
    }
    engine::ScrambleLine(line);
    file += line + "\r\n";
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  fuzzing::WriteRaw("9room.avd", file);
  fuzzing::RunGuarded([&] { engine::RunScriptFile(game, "9room.avd"); });
  return 0;
}
