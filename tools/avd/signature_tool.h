// avd signature: writes a signature file of pen points from a text in a stroked script font.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

// The usage lines of the command, for avd's help.
extern const std::string_view kSignatureUsage;

// Runs `avd signature` with the arguments after the command name; returns the exit status
// (0 done, 1 a file could not be read or written, 2 a bad command line).
int SignatureCommand(const std::vector<std::string>& arguments, std::ostream& err);

}  // namespace avd
