// Any bytes as a position file: refused or loaded, never read out of bounds.
#include "engine/save_load.h"
#include "tests/fuzz/fuzz_story.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Game& game = fuzzing::PrepareStory();
  fuzzing::WriteRaw("POZICIJA", std::string_view(reinterpret_cast<const char*>(data), size));
  fuzzing::RunGuarded([&] { engine::LoadPosition(game, "POZICIJA"); });
  return 0;
}
