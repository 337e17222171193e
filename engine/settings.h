// The player's settings, read from "config.avd" at start.
#pragma once

#include "engine/text.h"

namespace engine {

struct Settings {
  bool lowercaseInput = false;
  bool echoCommands = false;
  Text userName;  // at most 11 characters
  bool soundOn = false;
};

// Reads "config.avd" of the current directory: FatalError when it is missing, a runtime error
// when it is too short.
Settings ReadSettings();

}  // namespace engine
