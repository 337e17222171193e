// The player's settings, read from "config.avd" at start.
#pragma once

#include "play/settings_file.h"

namespace engine {

// The four settings as the settings file holds them (the name in code page 437, at most 11
// characters).
using Settings = play::Settings;

// Reads "config.avd" of the current directory: FatalError when it is missing, a runtime error
// when it is too short.
Settings ReadSettings();

}  // namespace engine
