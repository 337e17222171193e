// The game's command line: the display the player chooses and the window's first state.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ui/display_choice.h"

namespace engine {

struct GameOptions {
  ui::DisplayChoice display;
  bool fullscreen = false;
  bool help = false;
  // Not in the original: the session's aids that a player asks for.
  std::string record;      // the keys file the session is recorded into; empty: none
  std::string transcript;  // the file the window's lines are appended to; empty: none
  bool speak = false;      // speech through speech-dispatcher
};

// What `game --help` prints.
extern const std::string_view kGameUsage;

// The options that take a value, NAME VALUE or NAME=VALUE: the one list by which the game reads
// its values and a front door tells an option's value from its own words (the launcher its story).
inline constexpr std::array<std::string_view, 5> kGameOptionsWithValue = {
    "--adapter", "--phosphor", "--palette", "--record", "--transcript"};

// Whether the option of this name (without "=VALUE") takes a value.
bool GameOptionTakesValue(std::string_view name);

// Reads the arguments after the program's name:
//   { "--adapter" NAME | "--phosphor" NAME | "--palette" NAME | "--fullscreen"
//   | "--record" FILE | "--transcript" FILE | "--speak" | "--help" }
// An option's value may also follow it after "=". Returns false with a message on the first
// argument it cannot take.
bool ParseGameOptions(const std::vector<std::string>& arguments, GameOptions& options,
                      std::string& error);
// The arguments that give the game these options (a default left out), which ParseGameOptions
// reads back as they are: what a front door passes on after reading a player's options.
std::vector<std::string> GameArguments(const GameOptions& options);

}  // namespace engine
