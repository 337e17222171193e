// The settings file "config.avd" written from its text description.
#include "tools/avd/core/config_tool.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "play/settings_file.h"
#include "tools/avd/core/text_lines.h"
#include "tools/avd/core/tool_name.h"
#include "ui/typed_letters.h"

namespace avd {

const std::string_view kConfigUsage =
    "  avd config IN OUT        settings file config.avd from a description with the lines\n"
    "                           lowercaseInput 0|1, echoCommands 0|1, userName NAME, soundOn 0|1\n";

namespace {

// The four fields in file order; the name is written in between the two flags and the last.
enum Field { kLowercase, kEcho, kName, kSound, kFieldCount };
constexpr std::array<std::string_view, kFieldCount> kFieldNames = {"lowercaseInput", "echoCommands",
                                                                   "userName", "soundOn"};

std::optional<Field> FieldNamed(std::string_view name) {
  for (int i = 0; i < kFieldCount; ++i) {
    if (kFieldNames[static_cast<std::size_t>(i)] == name) {
      return static_cast<Field>(i);
    }
  }
  return std::nullopt;
}

// Whether the text is UTF-8 throughout: every byte from 128 up belongs to a well-formed
// character of two to four bytes.
bool IsUtf8(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80   ? 1
                               : lead < 0xC2 ? 0
                               : lead < 0xE0 ? 2
                               : lead < 0xF0 ? 3
                               : lead < 0xF5 ? 4
                                             : 0;
    if (length == 0 || at + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    at += length;
  }
  return true;
}

// The name as "config.avd" stores it: a UTF-8 name with its letters folded, in code page 437, as
// install stores a name typed on a UTF-8 terminal; any other bytes are taken for code page 437
// already.
std::string StoredName(std::string_view value) {
  return IsUtf8(value) ? ui::TypedTextToCp437(value) : std::string(value);
}

// Checks one value; returns the message of what is wrong with it, or nothing.
std::optional<std::string> CheckValue(Field field, std::string_view value) {
  if (field == kName) {
    return std::nullopt;  // its length is checked once it is in code page 437
  }
  if (value != "0" && value != "1") {
    return std::string(kFieldNames[field]) + " must be 0 or 1";
  }
  return std::nullopt;
}

std::string SettingsBytes(const std::array<std::string, kFieldCount>& values) {
  play::Settings settings;
  settings.lowercaseInput = values[kLowercase] == "1";
  settings.echoCommands = values[kEcho] == "1";
  settings.userName = values[kName];
  settings.soundOn = values[kSound] == "1";
  return play::SettingsBytes(settings);
}

}  // namespace

Conversion SettingsFromDescription(std::string_view description) {
  Conversion result;
  std::array<std::string, kFieldCount> values;
  std::array<bool, kFieldCount> seen{};
  int number = 0;
  while (!description.empty()) {
    ++number;
    std::string_view line = TakeLine(description);
    if (line.empty() || line.starts_with('#')) {
      continue;
    }
    std::size_t blank = line.find(' ');
    std::string_view name = line.substr(0, blank);
    std::string_view value = blank == std::string_view::npos ? "" : line.substr(blank + 1);
    std::optional<Field> field = FieldNamed(name);
    if (!field) {
      result.error = LineIssue{number, "unknown setting \"" + std::string(name) + "\""};
      return result;
    }
    if (seen[*field]) {
      result.error = LineIssue{number, "setting " + std::string(name) + " given twice"};
      return result;
    }
    if (std::optional<std::string> problem = CheckValue(*field, value)) {
      result.error = LineIssue{number, *problem};
      return result;
    }
    seen[*field] = true;
    values[*field] = value;
    if (*field == kName) {
      values[*field] = StoredName(value);
      if (values[*field].size() > play::kUserNameMaxLength) {
        result.error =
            LineIssue{number, "userName holds at most " + std::to_string(play::kUserNameMaxLength) +
                                  " characters"};
        return result;
      }
    }
  }
  for (int i = 0; i < kFieldCount; ++i) {
    if (!seen[static_cast<std::size_t>(i)]) {
      result.error =
          LineIssue{number, "setting " + std::string(kFieldNames[static_cast<std::size_t>(i)]) +
                                " is missing"};
      return result;
    }
  }
  result.output = SettingsBytes(values);
  return result;
}

int ConfigFile(const std::string& in, const std::string& out, std::ostream& err) {
  return ConvertFile(&SettingsFromDescription, in, out, err);
}

bool GiveAuthorSettings(const std::string& data, std::ostream& err) {
  const std::filesystem::path settings = std::filesystem::path(data) / play::kSettingsFileName;
  std::error_code error;
  if (std::filesystem::exists(settings, error)) {
    return true;
  }
  if (!WriteWholeFile(settings.string(), SettingsFromDescription(kAuthorSettings).output)) {
    err << ToolName() << ": cannot write the settings of the play\n";
    return false;
  }
  return true;
}

}  // namespace avd
