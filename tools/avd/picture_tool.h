// avd pictures and avd show-pictures: the intro's picture files from PNG images, and back.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

// The usage lines of the two commands, for avd's help.
extern const std::string_view kPicturesUsage;

// Run `avd pictures` / `avd show-pictures` with the arguments after the command name; return
// the exit status (0 done, 1 a file could not be read or written, 2 a bad command line).
int PicturesCommand(const std::vector<std::string>& arguments, std::ostream& err);
int ShowPicturesCommand(const std::vector<std::string>& arguments, std::ostream& err);

}  // namespace avd
