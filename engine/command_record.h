// The command record: the one record that carries a command through the engine, from the typed
// words to the six response lines of its answer.
#pragma once

#include <array>
#include <cstdint>

#include "engine/text.h"

namespace engine {

struct TextWindow;

constexpr int kResponseLineCount = 6;

// The record is called CommandParser after the parser that fills it for every typed command
// (command_parser.h); it is a plain record. The script interpreter runs its alternatives and
// writes answers into it, the passages copy story lines into its response lines, and the game
// owns the one instance.
struct CommandParser {
  std::int16_t commandNumber = 0;
  Text verb;
  Text noun;
  std::int16_t objectNumber = 0;
  std::array<Text, kResponseLineCount + 1> responseLines;  // lines 1..6; 0 unused
  Text actionAlternative;
  Text conditionAlternative;
};

void ClearResponses(CommandParser& record);
// Adds response lines 1.. up to the first empty one (at most 6) to the window.
void PrintResponses(const CommandParser& record, TextWindow& window);

}  // namespace engine
