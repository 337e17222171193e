// Reading the player's settings from "config.avd" at start.
#include "engine/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "engine/data_file.h"
#include "engine/program_exit.h"

namespace engine {

namespace {

// One byte of the settings file; reading past its end is an unchecked failure.
std::uint8_t ReadSettingsByte(std::FILE* file) {
  int c = std::fgetc(file);
  if (c == EOF) {
    int code = std::ferror(file) ? ui::DosErrorFromErrno(errno) : ui::kDosReadPastEnd;
    std::fclose(file);
    RuntimeError(code, IoSite::kSettingsRead);
  }
  return static_cast<std::uint8_t>(c);
}

}  // namespace

Settings ReadSettings() {
  std::FILE* file = std::fopen("config.avd", "rb");
  // A directory of that name opens here but is no settings file: it is missing, as on DOS.
  struct stat status {};
  if (file != nullptr && (fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode))) {
    std::fclose(file);
    file = nullptr;
  }
  if (file == nullptr) {
    FatalError("ERROR: config.avd is missing. Start install.exe.");
  }
  Settings settings;
  settings.lowercaseInput = ReadSettingsByte(file) != 0;
  settings.echoCommands = ReadSettingsByte(file) != 0;
  std::uint8_t length = ReadSettingsByte(file);
  char name[11];
  for (char& c : name) {
    c = static_cast<char>(ReadSettingsByte(file));
  }
  settings.userName.Assign(std::string_view(name, length < 11 ? length : 11));
  settings.soundOn = ReadSettingsByte(file) != 0;
  std::fclose(file);
  return settings;
}

}  // namespace engine
