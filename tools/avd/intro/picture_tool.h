// avd pictures and avd show-pictures: the intro's picture files from PNG images, and back.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace avd {

// The usage lines of the two commands, for avd's help.
extern const std::string_view kPicturesUsage;
extern const std::string_view kShowPicturesUsage;

// How the display shows a screen pixel of the colour (640 x 350) and the Hercules (720 x 348)
// screen in a 4:3 picture: its height over its width.
constexpr double kColourPixelAspect = 3.0 * 640 / (4.0 * 350);
constexpr double kMonoPixelAspect = 3.0 * 720 / (4.0 * 348);

// Run `avd pictures` / `avd show-pictures` with the arguments after the command name; return
// the exit status (0 done, 1 a file could not be read or written, 2 a bad command line).
// show-pictures draws on the one graphics device (headless) and closes it again.
int PicturesCommand(const std::vector<std::string>& arguments, std::ostream& err);
int ShowPicturesCommand(const std::vector<std::string>& arguments, std::ostream& err);

}  // namespace avd
