// Reading the player's settings from "config.avd" at start.
#include "engine/settings.h"

#include <cstdint>

#include "ui/files.h"
#include "ui/program_exit.h"

namespace engine {

namespace {

// Where a failed read of the settings ends the program, shown in its runtime-error line.
constexpr std::uint32_t kSettingsReadLocation = 0x0001'02E9;

// One byte of the settings file; reading past its end is an unchecked failure.
std::uint8_t ReadSettingsByte(ui::InputFile& file) {
  std::uint8_t byte = 0;
  if (const int code = ui::ReadBytes(file, {&byte, 1}); code != 0) {
    ui::RuntimeError(code, kSettingsReadLocation);
  }
  return byte;
}

}  // namespace

Settings ReadSettings() {
  ui::InputFile file;
  // A directory of that name is no settings file: it is missing, as on DOS.
  if (ui::OpenForReading("config.avd", file) != 0) {
    ui::FatalError("ERROR: config.avd is missing. Start install.exe.");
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
  return settings;
}

}  // namespace engine
