// "config.avd" written and read field by field, in file order.
#include "play/settings_file.h"

#include <algorithm>

#include "play/folder_path.h"
#include "ui/program_exit.h"

namespace play {

// The name is cut by bytes to its first 11, so the result already keeps the limit that
// UserNameField enforces when the settings are written.
Settings DefaultSettings(std::string_view userName) {
  Settings settings;
  settings.lowercaseInput = true;
  settings.echoCommands = true;
  settings.userName = std::string(userName.substr(0, kUserNameMaxLength));
  settings.soundOn = true;
  return settings;
}

std::string UserNameOfLogin(std::string_view login) {
  std::string name;
  for (char c : login) {
    // Characters outside the range are dropped, not replaced, and the limit counts only those
    // kept. A byte above 127 fails one of the two comparisons whether char is signed or not.
    if (c >= ' ' && c <= '~' && name.size() < kUserNameMaxLength) {
      name += c;
    }
  }
  return name;
}

std::string FlagField(bool on) {
  // Built by count, because a string made from a "\0" literal would be empty and shift every later
  // field.
  return std::string(1, on ? '\1' : '\0');
}

std::string UserNameField(std::string_view name) {
  const std::size_t length = std::min(name.size(), kUserNameMaxLength);
  // Zero-filled first, so the bytes after a short name need no step of their own: "Ana" gives 3,
  // the three letters and eight zero bytes.
  std::string field(kUserNameFieldSize, '\0');
  field[0] = static_cast<char>(length);
  name.copy(field.data() + 1, length);
  return field;
}

std::string SettingsBytes(const Settings& settings) {
  return FlagField(settings.lowercaseInput) + FlagField(settings.echoCommands) +
         UserNameField(settings.userName) + FlagField(settings.soundOn);
}

std::optional<Settings> SettingsFromBytes(std::string_view bytes) {
  // Only a short file is refused; bytes past the last field are ignored.
  if (bytes.size() < kSettingsFileSize) {
    return std::nullopt;
  }
  Settings settings;
  settings.lowercaseInput = bytes[0] != 0;
  settings.echoCommands = bytes[1] != 0;
  // At most 11 characters, whatever the length byte says.
  const std::size_t length =
      std::min(static_cast<std::size_t>(static_cast<unsigned char>(bytes[2])), kUserNameMaxLength);
  // The name starts after its length byte, and the bound of 11 ends it at offset 13 at the latest,
  // before the sound flag.
  settings.userName = std::string(bytes.substr(3, length));
  // Offset 2 + 12 = 14, the last of the 15 bytes.
  settings.soundOn = bytes[2 + kUserNameFieldSize] != 0;
  return settings;
}

bool OpenSettingsFile(ui::InputFile& file) {
  // A folder of that name is no settings file: it is missing, as on DOS.
  return ui::OpenForReading(kSettingsFileName, file) == 0;
}

namespace {

// One byte of the settings file; reading past its end is an unchecked failure.
std::uint8_t ReadSettingsByte(ui::InputFile& file, std::uint32_t failureLocation) {
  std::uint8_t byte = 0;
  if (const int code = ui::ReadBytes(file, {&byte, 1}); code != 0) {
    ui::RuntimeError(code, failureLocation);
  }
  return byte;
}

}  // namespace

Settings ReadSettingsFields(ui::InputFile& file, std::uint32_t failureLocation) {
  std::string bytes;
  for (std::size_t i = 0; i < kSettingsFileSize; ++i) {
    bytes += static_cast<char>(ReadSettingsByte(file, failureLocation));
  }
  // The loop has gathered exactly kSettingsFileSize bytes, so the optional holds a value.
  return *SettingsFromBytes(bytes);
}

int WriteSettingsFile(std::string_view folder, const Settings& settings) {
  return ui::ReplaceWholeFile(InFolder(folder, kSettingsFileName), SettingsBytes(settings));
}

std::optional<std::string> SettingsFileProblem(std::string_view folder, bool& missing) {
  missing = false;
  ui::InputFile file;
  const std::string path = InFolder(folder, kSettingsFileName);
  if (ui::OpenForReading(path, file) != 0) {
    missing = !file.notAFile;
    return file.notAFile ? std::optional<std::string>(path + " is not a file")
                         : std::optional<std::string>(path + " is missing");
  }
  // Stricter than SettingsFromBytes: a longer file is a problem too, and `missing` stays false for
  // it.
  if (file.size != static_cast<std::int64_t>(kSettingsFileSize)) {
    return path + " holds " + std::to_string(file.size) + " bytes where the settings take " +
           std::to_string(kSettingsFileSize);
  }
  return std::nullopt;
}

}  // namespace play
