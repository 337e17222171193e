// What the rules of `avd check` share: adding findings, where a line came from, and the
// numbers of a story said with their names.
#include <algorithm>
#include <optional>
#include <utility>

#include "engine/input_line.h"
#include "engine/word_list.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

// "flag vrata" for a thing the story names, "flag 12" for one it does not.
std::string Named(std::string_view kind, const std::map<int, NamedThing>& names, int number) {
  // An entry with an empty name counts as no name, so a message never ends in a bare "flag ".
  auto found = names.find(number);
  if (found != names.end() && !found->second.name.empty()) {
    return std::string(kind) + " " + found->second.name;
  }
  return std::string(kind) + " " + std::to_string(number);
}

// The name the story gives the thing an item works on, or nothing.
std::optional<std::string> OperandName(const StoryNames& names, const Item& item, Dialect dialect) {
  // Stays null only on the paths that return early: every case that leaves the switch has picked a
  // map, so the lookup below can use it unchecked.
  const std::map<int, NamedThing>* things = nullptr;
  switch (item.letter) {
    case 'F':
    case 'G':
      things = &names.flags;
      break;
    case 'N':
    case 'M':
      things = &names.objects;
      break;
    case 'S':
    case 'T':
      things = &names.rooms;
      break;
    case 'X': {
      // Passages are keyed by their digits as text, not by a number, and here the whole string
      // must match. An X item with a digit too many finds no name here, while PassageText looks at
      // the first six digits only.
      auto found = names.passages.find(std::string(item.digits));
      if (found == names.passages.end() || found->second.name.empty()) {
        return std::nullopt;
      }
      return found->second.name;
    }
    default:
      return std::nullopt;
  }
  // The digits count as the number of a thing only if the dialect knows the letter as a condition
  // or an action. Otherwise the item is quoted as stored.
  if (item.digits.empty() ||
      (!engine::IsCondition(item.letter, dialect) && !engine::IsAction(item.letter, dialect))) {
    return std::nullopt;
  }
  auto found = things->find(engine::ItemNumber(item.digits, dialect));
  if (found == things->end() || found->second.name.empty()) {
    return std::nullopt;
  }
  return found->second.name;
}

}  // namespace

void AddError(std::vector<Finding>& findings, const Origin& origin, std::string message) {
  // The first flag marks an error and the second a note. A warning has both false, so these three
  // functions are the place to keep in step with the field order of Finding.
  findings.push_back({origin, true, std::move(message), false, {}});
}

void AddWarning(std::vector<Finding>& findings, const Origin& origin, std::string message) {
  findings.push_back({origin, false, std::move(message), false, {}});
}

void AddNote(std::vector<Finding>& findings, const Origin& origin, std::string message) {
  findings.push_back({origin, false, std::move(message), true, {}});
}

const DataFile* FindDataFile(const StoryData& story, std::string_view name) {
  auto found = story.files.find(std::string(name));
  // The pointer leads into the story's own map, so it must not outlive STORY.
  return found != story.files.end() ? &found->second : nullptr;
}

bool HasFile(const StoryData& story, const std::string& name) {
  // Wider than FindDataFile, which looks in files alone. A name found only in introFiles gives
  // true here and nullptr there, so a caller that needs the lines must still test the pointer.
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

std::string FirstSynonym(const StoryData& story, std::string_view list, int number) {
  const DataFile* file = FindDataFile(story, list);
  // NUMBER is tested against 1 before it becomes an index, as 0 would wrap round to a huge one
  // below.
  if (file == nullptr || number < 1 || static_cast<std::size_t>(number) > file->lines.size()) {
    return "";
  }
  std::string_view line = file->lines[static_cast<std::size_t>(number - 1)].text;
  // The word is copied out of the view before its letters are made small, so the story's own line
  // keeps its spelling.
  std::string word(engine::TakeListWord(line));
  std::transform(word.begin(), word.end(), word.begin(), engine::ToLower);
  return word;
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

// "R a b": an R item's flags by their names, when the story names them all.
std::optional<std::string> RandomFlagsAsWritten(const StoryNames& names, const Item& item) {
  std::size_t count = engine::RandomFlagCount(item.digits);
  // Digits left over after the last whole flag would vanish from a text made of names, so such an
  // item gets no named form.
  if (count == 0 || item.digits.size() != count * engine::kRandomFlagDigits) {
    return std::nullopt;
  }
  std::string text = "R";
  for (std::size_t k = 0; k < count; ++k) {
    auto found = names.flags.find(engine::RandomFlag(item.digits, k));
    // One flag without a name gives up the whole text, so names and bare numbers are never mixed
    // in one quoted item.
    if (found == names.flags.end() || found->second.name.empty()) {
      return std::nullopt;
    }
    text += " " + found->second.name;
  }
  return text;
}

std::string AsWritten(const StoryNames& names, const Item& item, Dialect dialect) {
  // R is handled apart because its digits can hold several flags, while OperandName looks up a
  // single thing and returns nothing for R.
  if (item.letter == 'R') {
    return RandomFlagsAsWritten(names, item).value_or(std::string(ItemText(item)));
  }
  std::optional<std::string> name = OperandName(names, item, dialect);
  return name ? std::string(1, item.letter) + " " + *name : std::string(ItemText(item));
}

std::string Quoted(const StoryNames& names, const Item& item, Dialect dialect) {
  return "'" + AsWritten(names, item, dialect) + "'";
}

std::string PassageText(const StoryNames& names, std::string_view digits) {
  // Digits after the sixth play no part in the lookup, but the fallback prints them all: 03010499
  // is looked up as 030104 and, without a name, shown as X03010499. Fewer than six digits are
  // looked up as they are.
  auto found = names.passages.find(std::string(digits.substr(0, 6)));
  if (found != names.passages.end() && !found->second.name.empty()) {
    return "X " + found->second.name;
  }
  return "X" + std::string(digits);
}

}  // namespace avd
