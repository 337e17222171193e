// Reading a folder of data files into their plain lines, and the bytes that writing lines gives.
#include "tools/avd/core/story_data.h"

#include <algorithm>
#include <filesystem>
#include <string_view>

#include "engine/data_file.h"
#include "engine/game_state.h"
#include "engine/text.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/tool_name.h"

namespace avd {

namespace {

// The lines of a stored file as the game reads them: a line ends at CR (an LF right after it
// belongs to the line end), byte 26 ends the file, a line keeps its first 255 bytes.
std::vector<DataLine> ReadStoredLines(std::string_view stored, const std::string& name) {
  std::vector<DataLine> lines;
  for (std::string& text : engine::SplitStoredLines(stored)) {
    // Cut before descrambling, so the limit counts the bytes as stored.
    text.resize(std::min(text.size(), engine::Text::kCapacity));
    engine::DescrambleLine(text);
    // The size is taken before this line is added, so the first line gets number 1.
    lines.push_back({text, {name, static_cast<int>(lines.size()) + 1}, {}});
  }
  return lines;
}

}  // namespace

bool ReadStoryDataFolder(const std::string& dir, StoryData& story, std::ostream& err) {
  std::error_code error;
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty range instead of throwing, so that failure shows
  // only in the check of the error after the loop.
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    std::string name = entry.path().filename().string();
    if (!name.ends_with(".avd") || name == "config.avd") {
      continue;
    }
    // Only a regular file is read: a FIFO would wait for ever, a device never end.
    if (!entry.is_regular_file(error)) {
      err << ToolName() << ": " << entry.path().string() << " is not a regular file\n";
      return false;
    }
    names.push_back(name);
  }
  if (error) {
    err << ToolName() << ": cannot read " << dir << ": " << error.message() << "\n";
    return false;
  }
  // A directory lists its entries in no set order; sorted, the files are read in the same order
  // each run, and the first unreadable one reported is the same too.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (kIntroFileNames.contains(name)) {
      story.introFiles[name] = {name, 0};
      continue;
    }
    std::string bytes;
    std::string path = (std::filesystem::path(dir) / name).string();
    if (!ReadWholeFile(path, bytes)) {
      err << ToolName() << ": cannot read " << path << "\n";
      return false;
    }
    DataFile file;
    file.origin = {name, 0};
    file.lines = ReadStoredLines(bytes, name);
    // Found by writing the lines again and comparing all bytes. A last line stored without CR LF,
    // for example, comes back two bytes longer, so the file is not exact.
    file.exact = StoredDataFile(file.lines) == bytes;
    story.files[name] = std::move(file);
  }
  return true;
}

std::string PlaceIn(const std::string& folder, const Origin& origin) {
  std::string file = (std::filesystem::path(folder) / origin.file).lexically_normal().string();
  return origin.line > 0 ? file + ":" + std::to_string(origin.line) : file;
}

std::string Printable(std::string text) {
  // Where char is signed, bytes from 128 up are negative and would pass for control characters;
  // the cast keeps them as they are.
  std::replace_if(
      text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }, '?');
  return text;
}

std::string NumberAndName(const std::map<int, NamedThing>& names, int number) {
  std::string text = std::to_string(number);
  auto found = names.find(number);
  if (found != names.end() && !found->second.name.empty()) {
    text += " (" + found->second.name + ")";
  }
  return text;
}

std::string StoredDataFile(const std::vector<DataLine>& lines) {
  std::string bytes;
  for (const DataLine& line : lines) {
    // Scrambled in a copy, so that the caller's lines stay plain.
    std::string stored = line.text;
    engine::ScrambleLine(stored);
    bytes += stored;
    bytes += "\r\n";
  }
  return bytes;
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

int ActionFileCommand(std::string_view fileName) {
  constexpr std::string_view kSuffix = "obj.avd";
  // "obj.avd" alone has no number, and a leading zero is refused, so "012obj.avd" gives 0 and not
  // a second file for command 12.
  if (fileName.size() <= kSuffix.size() || !fileName.ends_with(kSuffix) ||
      fileName.front() == '0') {
    return 0;
  }
  std::string_view digits = fileName.substr(0, fileName.size() - kSuffix.size());
  // Five digits are at most 99999, which an int holds, so std::stoi below cannot throw; the
  // largest number allowed is checked after it.
  if (digits.size() > 5 || !std::all_of(digits.begin(), digits.end(), IsDigit)) {
    return 0;
  }
  int number = std::stoi(std::string(digits));
  return number <= engine::kLargestNumber ? number : 0;
}

std::string ScriptName(std::string_view fileName) {
  // Any other name is taken as a room script by its first character, unchecked: "2room.avd" gives
  // "room script 2".
  return fileName == "1spec.avd" ? "every turn"
                                 : "room script " + std::string(fileName.substr(0, 1));
}

bool IsPassageFileName(std::string_view fileName) {
  // The length, two digits and seven characters, is tested first, so both indexes exist.
  return fileName.size() == 9 && IsDigit(fileName[0]) && IsDigit(fileName[1]) &&
         fileName.substr(2) == "txt.avd";
}

}  // namespace avd
