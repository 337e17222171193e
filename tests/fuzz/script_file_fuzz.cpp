// Any plain text as a room script: run with the room dialect on a game in progress.
#include <string>

#include "engine/data_file.h"
#include "engine/script.h"
#include "tests/fuzz/fuzz_story.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Game& game = fuzzing::PrepareStory();
  engine::SetStartValues(game.state);
  // The input's lines, scrambled, make the script file.
  std::string_view plain(reinterpret_cast<const char*>(data), size);
  fuzzing::WriteRaw("9room.avd", fuzzing::ScrambledLines(plain, ' '));
  fuzzing::RunGuarded([&] { engine::RunScriptFile(game, "9room.avd"); });
  return 0;
}
