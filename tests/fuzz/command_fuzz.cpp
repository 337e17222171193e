// Any typed line as a command, upper-cased and split as the turn does, through the parser; the
// input's further lines are the action file of command 2 ("IDI").
#include <string>

#include "engine/command_parser.h"
#include "engine/data_file.h"
#include "engine/turn_loop.h"
#include "tests/fuzz/fuzz_story.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Game& game = fuzzing::PrepareStory();
  engine::SetStartValues(game.state);
  std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\n');
  std::string typed = input.substr(0, split);
  std::string actions = split == std::string::npos ? std::string() : input.substr(split + 1);
  fuzzing::WriteRaw("2obj.avd", fuzzing::ScrambledLines(actions, ';'));
  engine::Text verb;
  engine::Text noun;
  engine::SplitCommand(engine::UpperCase(typed), verb, noun);
  fuzzing::RunGuarded([&] { engine::Init(game, noun, verb); });
  return 0;
}
