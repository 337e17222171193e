// What the rules of `avd check` share: adding findings, where a line came from, and the
// numbers of a story said with their names.
#include <utility>

#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

// The four functions for flags, objects, rooms and commands differ only in the word and the map
// they pass here, so a change to this wording reaches the messages of them all.
std::string Named(std::string_view kind, const std::map<int, NamedThing>& names, int number) {
  return std::string(kind) + " " + NumberAndName(names, number);
}

}  // namespace

void AddError(std::vector<Finding>& findings, const Origin& origin, std::string message) {
  // The flag after the origin is what tells the two kinds apart: true here, false in AddWarning.
  findings.push_back({origin, true, std::move(message)});
}

void AddWarning(std::vector<Finding>& findings, const Origin& origin, std::string message) {
  findings.push_back({origin, false, std::move(message)});
}

const DataFile* FindDataFile(const StoryData& story, std::string_view name) {
  auto found = story.files.find(std::string(name));
  // The pointer leads into the story's own map, so it must not outlive STORY or that entry.
  return found != story.files.end() ? &found->second : nullptr;
}

bool HasFile(const StoryData& story, const std::string& name) {
  return story.files.count(name) != 0 || story.introFiles.count(name) != 0;
}

Origin LineOrigin(const std::string& fileName, const DataFile& file, std::size_t index) {
  if (index < file.lines.size() && !file.lines[index].origin.file.empty()) {
    return file.lines[index].origin;
  }
  return {fileName, static_cast<int>(index) + 1};
}

Origin FileOrigin(const std::string& fileName, const DataFile& file) {
  if (!file.origin.file.empty()) {
    return file.origin;
  }
  return {fileName, 0};
}

std::string FlagText(const StoryNames& names, int number) {
  return Named("flag", names.flags, number);
}

std::string ObjectText(const StoryNames& names, int number) {
  return Named("object", names.objects, number);
}

std::string RoomText(const StoryNames& names, int number) {
  return Named("room", names.rooms, number);
}

std::string CommandText(const StoryNames& names, int number) {
  return Named("command", names.commands, number);
}

std::string Quoted(const Item& item) {
  return "'" + ItemText(item) + "'";
}

std::string PassageText(const StoryNames& names, std::string_view digits) {
  std::string text = "X" + std::string(digits);
  // Only the first six digits are the key: "03010407" is looked up as "030104" but shown in full.
  // Fewer digits are looked up as they are.
  auto found = names.passages.find(std::string(digits.substr(0, 6)));
  if (found != names.passages.end() && !found->second.name.empty()) {
    text += " (" + found->second.name + ")";
  }
  return text;
}

}  // namespace avd
