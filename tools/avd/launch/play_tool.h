// `avd play SRC`: one command for "play my source": the story built into a temporary folder,
// settings written, and the game started on it in the window.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

extern const std::string_view kPlayUsage;

// The settings avd play gives the game: small letters, commands echoed, NAME, sound on, as
// the description avd config reads.
std::string PlaySettingsDescription(std::string_view name);

// The arguments after "play". Returns the game's exit status, 1 when the story does not build
// or the game cannot be started, 2 for a bad command line.
int PlayCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace avd
