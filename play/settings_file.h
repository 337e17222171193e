// The settings file "config.avd": its one layout, written and read here for every program that
// makes or takes the player's four settings (the game, install, avd, the launcher, the page).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ui/files.h"

namespace play {

constexpr const char* kSettingsFileName = "config.avd";

// The fields in file order: lowercaseInput, echoCommands, the user name (a length byte, room for
// 11 characters, zero bytes after them), soundOn. Nothing else is in the file.
constexpr std::size_t kUserNameMaxLength = 11;
constexpr std::size_t kUserNameFieldSize = 1 + kUserNameMaxLength;
constexpr std::size_t kSettingsFileSize = 1 + 1 + kUserNameFieldSize + 1;

struct Settings {
  bool lowercaseInput = false;
  bool echoCommands = false;
  std::string userName;  // bytes of code page 437, at most kUserNameMaxLength
  bool soundOn = false;
};

// What a player who was never asked plays with: small letters, commands echoed, this name, sound.
Settings DefaultSettings(std::string_view userName);

// The name a player who was never asked plays under, from the account's login name: its
// printable ASCII characters, at most kUserNameMaxLength of them (empty when it has none).
std::string UserNameOfLogin(std::string_view login);

// The bytes of the fields, as install writes them one by one while the answers come.
std::string FlagField(bool on);
// A name's field: its first 11 characters after their length byte, zero bytes up to 12.
std::string UserNameField(std::string_view name);
// The whole file for these settings.
std::string SettingsBytes(const Settings& settings);

// The settings in a file's bytes, read as the game reads them; none when they are too short.
std::optional<Settings> SettingsFromBytes(std::string_view bytes);

// Opens the settings of the current folder as the game does: "config.avd", or the one file whose
// name matches it without regard to case. False when there is none (or no plain file there).
bool OpenSettingsFile(ui::InputFile& file);
// Reads the four fields in file order, byte by byte, as the game reads them at start. A read
// that fails (a file too short) ends the program with the runtime error at `failureLocation`.
Settings ReadSettingsFields(ui::InputFile& file, std::uint32_t failureLocation);

// Writes the settings into `folder` (empty: the current folder) through a replacement of its
// settings file. Returns 0 or the DOS error of the step that failed.
int WriteSettingsFile(std::string_view folder, const Settings& settings);

// What is wrong with the settings the game would read in `folder`, for the launcher's message;
// none when they are there and whole. `missing` says whether there are none at all.
std::optional<std::string> SettingsFileProblem(std::string_view folder, bool& missing);

}  // namespace play
