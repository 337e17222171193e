// `avd config`: the 15-byte settings file "config.avd" from a short text description, so that
// fixture stories and authors' test directories need no run of install.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "tools/avd/core/conversion.h"

namespace avd {

// The usage lines of the command, for avd's help.
extern const std::string_view kConfigUsage;

// The description names each of the four settings once, one to a line, in any order:
//   lowercaseInput 0|1
//   echoCommands 0|1
//   userName TEXT        (the rest of the line, blanks included, at most 11 characters)
//   soundOn 0|1
// Empty lines and lines starting with "#" are ignored. The output is the settings file:
// lowercaseInput, echoCommands, the name's length byte and 11 name bytes (zeros after the
// name), soundOn.
Conversion SettingsFromDescription(std::string_view description);

// The settings a story is played with by avd when it brings none of its own.
inline constexpr std::string_view kAuthorSettings =
    "lowercaseInput 1\nechoCommands 1\nuserName Autor\nsoundOn 0\n";

int ConfigFile(const std::string& in, const std::string& out, std::ostream& err);

// Gives the data folder DATA the settings avd plays with (kAuthorSettings) unless it has its
// own; false with the error written to ERR.
bool GiveAuthorSettings(const std::string& data, std::ostream& err);

}  // namespace avd
