// story.txt: the rooms, flags, objects and commands of a story, the points of the flags, the
// directives for the data files and the declarations of its package.
#include <string>

#include "engine/game_state.h"
#include "tools/avd/source/story_source_metadata.h"
#include "tools/avd/source/story_source_reader.h"

namespace avd {

namespace {

// Turns each declaration line of the story into entries of the reader's tables, which hold names
// by kind and number, points, synonyms, line counts and room titles. ReadDeclarations drops blank
// and comment lines, and ReadDeclaration picks a handler by the first word of each remaining line.
// Rooms, flags, objects and commands share one path, through Declare to DeclareName, and their
// extra parts are stored under the number it returns. A mistake is written at the line's origin
// and reading goes on with the next line, so one run can report several.
constexpr const char* kStoryFile = "story.txt";
constexpr int kLeastPoints = -9;
constexpr int kMostPoints = 99;
// A data file's lines are numbered as the game numbers them, signed 16-bit.
constexpr int kMostLines = engine::kLargestNumber;

// Any kind but a room, flag or object lands in the command table, so a kind with a table of its
// own needs its own case here.
std::map<int, NamedThing>& NamesOf(SourceReader& reader, Kind kind) {
  StoryNames& names = reader.story.data.names;
  switch (kind) {
    case Kind::kRoom:
      return names.rooms;
    case Kind::kFlag:
      return names.flags;
    case Kind::kObject:
      return names.objects;
    default:
      return names.commands;
  }
}

// `KIND N NAME`: records the name, or writes why it cannot be; the number or nothing.
std::optional<int> DeclareName(SourceReader& reader, const SourceLine& line, Kind kind,
                               const std::vector<Word>& words) {
  std::string what(KindName(kind));
  if (words.size() < 3) {
    reader.Error(line.origin, what + " needs a number and a name");
    return std::nullopt;
  }
  NumberRange range = RangeOf(kind);
  int number = 0;
  if (!ParseNumber(reader, line.origin, what + " number", words[1].text, range.least, range.most,
                   number)) {
    return std::nullopt;
  }
  std::string name(words[2].text);
  if (!IsName(name)) {
    reader.Error(line.origin, "\"" + name + "\" is not a name (a small letter, then small " +
                                  "letters, digits, _ . -)");
    return std::nullopt;
  }
  std::map<int, NamedThing>& names = NamesOf(reader, kind);
  // The number is checked before the name, so a line that repeats both gets only the message about
  // the number.
  if (auto found = names.find(number); found != names.end()) {
    reader.Error(line.origin, what + " " + std::to_string(number) +
                                  " is declared twice (first at " + Place(found->second.origin) +
                                  ")");
    return std::nullopt;
  }
  // Each kind has its own map from name to number, so a room and a flag may share a name.
  std::map<std::string, int>& numbers = reader.numbers[static_cast<int>(kind)];
  if (auto found = numbers.find(name); found != numbers.end()) {
    reader.Error(line.origin, what + " name " + name + " is used twice (first at " +
                                  Place(names[found->second].origin) + ")");
    return std::nullopt;
  }
  // Both maps are written together, and only after every check has passed. The duplicate message
  // above relies on this: it looks up the first holder with names[...], which would insert an
  // empty entry if the number were missing.
  names[number] = {name, line.origin};
  numbers[name] = number;
  return number;
}

// A declaration that fails leaves its name known as broken (when it is a name at all), so that
// its uses are not each said to name nothing.
std::optional<int> Declare(SourceReader& reader, const SourceLine& line, Kind kind,
                           const std::vector<Word>& words) {
  std::optional<int> number = DeclareName(reader, line, kind, words);
  // A name that already has a number is not marked broken. After `flag 2 lamp`, the line `flag 3
  // lamp` fails but lamp still means 2, while `flag 2 door` fails and marks door.
  if (!number && words.size() >= 3 && IsName(words[2].text) &&
      !reader.numbers[static_cast<int>(kind)].contains(std::string(words[2].text))) {
    reader.brokenNames[static_cast<int>(kind)].insert(std::string(words[2].text));
  }
  return number;
}

// `flag N NAME [points P]`.
// A mistake in it leaves the points of the flags uncertain: their sum is not said wrong too.
void DeclareFlag(SourceReader& reader, const SourceLine& line, const std::vector<Word>& words) {
  std::optional<int> number = Declare(reader, line, Kind::kFlag, words);
  if (!number) {
    reader.story.data.mistakes.pointsUncertain = true;
    return;
  }
  // A flag without points gets no entry in reader.points, unlike `points 0`, which stores a zero.
  if (words.size() == 3) {
    return;
  }
  // The flag is already recorded by now, so a mistake in its points leaves the name usable.
  if (words.size() != 5 || words[3].text != "points") {
    reader.Error(line.origin, "a flag's declaration ends with its name or with `points P`");
    reader.story.data.mistakes.pointsUncertain = true;
    return;
  }
  int points = 0;
  if (ParseNumber(reader, line.origin, "points", words[4].text, kLeastPoints, kMostPoints,
                  points)) {
    reader.points[*number] = points;
  } else {
    reader.story.data.mistakes.pointsUncertain = true;
  }
}

// `object N NAME = SYNONYMS` and `command N NAME = SYNONYMS`.
void DeclareWords(SourceReader& reader, const SourceLine& line, Kind kind,
                  const std::vector<Word>& words) {
  // A line with fewer than three words passes this test, so that Declare can write that the number
  // and name are needed.
  if (words.size() >= 3 && (words.size() < 4 || words[3].text != "=")) {
    reader.Error(line.origin, "the name is followed by \"= SYNONYMS\"");
    return;
  }
  std::optional<int> number = Declare(reader, line, kind, words);
  if (!number) {
    return;
  }
  SourceLine synonyms{std::string(TextAfterWord(line.text, words[3])), line.origin};
  // The result is not used: the synonyms are stored even when the check fails.
  CheckStorable(reader, line.origin, synonyms.text);
  (kind == Kind::kObject ? reader.objectSynonyms : reader.commandSynonyms)[*number] = synonyms;
}

// `lines FILE N`.
void DeclareLines(SourceReader& reader, const SourceLine& line, const std::vector<Word>& words) {
  if (words.size() != 3) {
    reader.Error(line.origin, "lines takes a data file's name and a number of lines");
    return;
  }
  std::string file(words[1].text);
  // Only a bare file name passes, so `text/a.avd` is refused for its slash. config.avd is refused
  // because it holds the player's settings.
  if (!file.ends_with(".avd") || file.find('/') != std::string::npos || file == "config.avd" ||
      kIntroFileNames.contains(file)) {
    reader.Error(line.origin, "\"" + file + "\" is not the name of a text data file");
    return;
  }
  int count = 0;
  if (!ParseNumber(reader, line.origin, "the number of lines", words[2].text, 0, kMostLines,
                   count)) {
    return;
  }
  // insert leaves an existing entry alone, so the first count stays and found gives the place of
  // the first directive.
  auto [found, added] = reader.linesDirectives.insert({file, {count, line.origin}});
  if (!added) {
    reader.Error(line.origin, "lines " + file + " is given twice (first at " +
                                  Place(found->second.origin) + ")");
  }
}

void ReadDeclaration(SourceReader& reader, const SourceLine& line) {
  std::vector<Word> words = SplitWords(line.text);
  std::string_view keyword = words[0].text;
  if (keyword == "room") {
    std::optional<int> number = Declare(reader, line, Kind::kRoom, words);
    if (number && words.size() > 3) {
      // The title is cut from the line itself, not joined from words, so blanks inside it survive
      // and only trailing spaces go. The fourth word is never blank, so the search for a last
      // character succeeds.
      std::string_view title = std::string_view(line.text).substr(words[3].start);
      reader.story.data.names.roomTitles[*number] =
          std::string(title.substr(0, title.find_last_not_of(' ') + 1));
    }
  } else if (keyword == "flag") {
    DeclareFlag(reader, line, words);
  } else if (keyword == "object") {
    DeclareWords(reader, line, Kind::kObject, words);
  } else if (keyword == "command") {
    DeclareWords(reader, line, Kind::kCommand, words);
  } else if (keyword == "points-line") {
    // A second points-line is refused and the first one kept.
    if (reader.pointsLine) {
      reader.Error(line.origin, "points-line is given twice (first at " +
                                    Place(reader.pointsLine->origin) + ")");
      return;
    }
    reader.pointsLine = SourceLine{std::string(TextAfterWord(line.text, words[0])), line.origin};
    CheckStorable(reader, line.origin, reader.pointsLine->text);
  } else if (keyword == "lines") {
    DeclareLines(reader, line, words);
  } else if (!ReadPackageDeclaration(reader, line, words)) {
    // Reached only when the package reader, tried after all the keywords above, does not take the
    // line either. A keyword added to the chain belongs in this list too.
    reader.Error(line.origin, "unknown declaration \"" + std::string(keyword) +
                                  "\" (room, flag, object, command, points-line, lines, " +
                                  kPackageKeywords + ")");
  }
}

}  // namespace

void ReadDeclarations(SourceReader& reader) {
  std::vector<SourceLine> lines;
  if (!ReadNeededSourceLines(reader, kStoryFile, lines)) {
    return;
  }
  for (const SourceLine& line : lines) {
    // ReadDeclaration takes words[0] without a check, so a line without words must be stopped
    // here.
    if (!IsCommentOrBlank(line.text)) {
      ReadDeclaration(reader, line);
    }
  }
}

}  // namespace avd
