// Any typed line as a command, through the built-ins' upper-casing and the parser, with the
// input's second line as the action file of command 1.
#include <string>

#include "engine/command_parser.h"
#include "engine/data_file.h"
#include "tests/fuzz/fuzz_story.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Game& game = fuzzing::PrepareStory();
  engine::SetStartValues(game.state);
  std::string input(reinterpret_cast<const char*>(data), size);
  std::size_t split = input.find('\n');
  std::string typed = input.substr(0, split);
  std::string actions = split == std::string::npos ? std::string() : input.substr(split + 1);
  std::string file;
  std::size_t start = 0;
  while (start < actions.size()) {
    std::size_t end = actions.find('\n', start);
    std::string line = actions.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (char& c : line) {
      if (static_cast<unsigned char>(c) < 32) {
        c = ';';
      }
    }
    engine::ScrambleLine(line);
    file += line + "\r\n";
    if (end == std::string::npos) {
      break;
    }
    start = end + 1;
  }
  fuzzing::WriteRaw("2obj.avd", file);
  engine::Text line = engine::UpperCase(typed);
  std::string_view view = line.View();
  std::size_t blank = view.find(' ');
  engine::Text verb(view.substr(0, blank));
  engine::Text noun(blank == std::string_view::npos ? std::string_view() : view.substr(blank + 1));
  fuzzing::RunGuarded([&] { engine::Init(game, noun, verb); });
  return 0;
}
