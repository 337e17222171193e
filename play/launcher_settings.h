// The launcher's own settings, kept beside the play folders for every story: what the player
// chose of the aids the original did not have (speech). Never in "config.avd", whose 15 bytes
// are the original's.
#pragma once

#include <string>
#include <string_view>

namespace play {

// The file in the folder of the play folders. Its lines are "NAME VALUE"; "#" starts a comment.
constexpr const char* kLauncherSettingsFileName = "launcher.conf";

struct LauncherSettings {
  bool speak = false;  // every game is spoken (game --speak)
};

// The settings in a file's text: a line "speak 1" or "speak 0" sets speech; every other line is
// passed over, so a damaged file gives the defaults rather than an error.
LauncherSettings LauncherSettingsFromText(std::string_view text);
std::string LauncherSettingsText(const LauncherSettings& settings);

// The settings kept in `folder`; the defaults when there are none or they cannot be read.
LauncherSettings ReadLauncherSettings(std::string_view folder);
// Keeps the settings in `folder` through a replacement of the file of exactly that name.
// Returns 0 or the DOS error of the step that failed.
int WriteLauncherSettings(std::string_view folder, const LauncherSettings& settings);

}  // namespace play
