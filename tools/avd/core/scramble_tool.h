// `avd scramble` and `avd descramble`: plain story text to a scrambled data file and back.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tools/avd/core/conversion.h"

namespace avd {

// The usage lines of the two commands, for avd's help.
extern const std::string_view kScrambleUsage;
extern const std::string_view kDescrambleUsage;

// Plain lines (ending in LF or CR LF; the last may lack its end) to stored lines ending in
// CR LF. A line holding a control character (below 32, a lone CR included) is refused.
Conversion ScrambleText(std::string_view plain);
// Stored lines back to plain lines ending in LF, read as the game reads them: a line ends at
// CR (an LF after it belongs to the line end), byte 26 ends the file, a line keeps at most 255
// bytes. A line that descrambles to a control character has no plain form and is refused.
Conversion DescrambleText(std::string_view stored);

// The commands: read IN, write OUT (see ConvertFile).
int ScrambleFile(const std::string& in, const std::string& out, std::ostream& err);
int DescrambleFile(const std::string& in, const std::string& out, std::ostream& err);

}  // namespace avd
