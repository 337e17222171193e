// The command parser: resolves a typed command through the story's word lists and runs the
// alternatives of its action file, filling the command record (command_record.h).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "engine/command_record.h"
#include "engine/game_state.h"
#include "engine/text.h"

namespace engine {

struct Game;

// An action file holds a pair of lines, conditions then actions, for each object 1..58, and
// after them the no-object pair, used when no object was recognised. Its action line is the
// last line the game reads.
constexpr int kNoObjectPair = kObjectCount + 1;
constexpr int kActionFileLines = 2 * kNoObjectPair;

// The commands that run even when no object was recognised.
constexpr std::array<int, 15> kNoObjectCommands = {3,  4,  5,  6,  7,  10, 11, 12,
                                                   15, 18, 23, 26, 27, 31, 32};
bool IsNoObjectCommand(int commandNumber);

// Stores the words, empties the answer and runs the command on the game; its answer goes to
// the window. Does not return when an action ends the program.
void Init(Game& game, std::string_view noun, std::string_view verb);
void FindCommand(CommandParser& record);
void FindObject(CommandParser& record);
void RunCommand(Game& game);

// The line number (from 1) of the first line of a word list holding `word` as a synonym,
// or 0.
std::int16_t FindWord(std::string_view listName, std::string_view word);

// Takes the next alternative from the front of a condition or action line: the text before the
// first ';', which is removed with its ';'. A line without ';' gives an empty alternative and
// stays as it is.
Text TakeAlternative(Text& line);

}  // namespace engine
