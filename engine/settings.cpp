// Reading the player's settings from "config.avd" at start.
#include "engine/settings.h"

#include <cstdint>

#include "ui/program_exit.h"

namespace engine {

namespace {

// Where a failed read of the settings ends the program, shown in its runtime-error line.
constexpr std::uint32_t kSettingsReadLocation = 0x0001'02E9;

}  // namespace

Settings ReadSettings() {
  ui::InputFile file;
  if (!play::OpenSettingsFile(file)) {
    ui::FatalError("ERROR: config.avd is missing. Start install.exe.");
  }
  return play::ReadSettingsFields(file, kSettingsReadLocation);
}

}  // namespace engine
