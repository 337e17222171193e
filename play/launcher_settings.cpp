// The launcher's settings file, written and read line by line.
#include "play/launcher_settings.h"

#include "play/folder_path.h"
#include "ui/files.h"
#include "ui/folders.h"

namespace play {

namespace {

// A file of a few short lines; anything longer is no settings file of ours.
constexpr std::size_t kLargestSettingsFile = 1u << 16;

// Dropping "\r" lets a file with CR LF line ends read the same: "speak 1\r" becomes "speak 1".
std::string_view TrimmedLine(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
    line.remove_prefix(1);
  }
  return line;
}

}  // namespace

LauncherSettings LauncherSettingsFromText(std::string_view text) {
  LauncherSettings settings;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = TrimmedLine(text.substr(0, end));
    // A last line without a line end leaves nothing to read, which ends the loop.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    // The whole line must match, so "speak 2" or "speak  1" changes nothing. When several lines
    // match, the last one wins.
    if (line == "speak 1" || line == "speak 0") {
      settings.speak = line.back() == '1';
    }
  }
  return settings;
}

// The "speak" line must stay in the exact form LauncherSettingsFromText compares with; the "#"
// lines are passed over there because they match neither form.
std::string LauncherSettingsText(const LauncherSettings& settings) {
  return std::string("# vran4's own settings, for every story; vran4 --setup asks them.\n") +
         "# speak 1: the game is spoken through speech-dispatcher (vran4 --speak).\n" + "speak " +
         (settings.speak ? "1" : "0") + "\n";
}

LauncherSettings ReadLauncherSettings(std::string_view folder) {
  std::string text;
  // A nonzero result of whatever kind gives the defaults, so the caller cannot tell a missing file
  // from an unreadable one.
  if (ui::ReadPlainFile(InFolder(folder, kLauncherSettingsFileName), kLargestSettingsFile, text) !=
      0) {
    return {};
  }
  return LauncherSettingsFromText(text);
}

int WriteLauncherSettings(std::string_view folder, const LauncherSettings& settings) {
  return ui::ReplaceFileExactly(InFolder(folder, kLauncherSettingsFileName),
                                LauncherSettingsText(settings))
      .code;
}

}  // namespace play
