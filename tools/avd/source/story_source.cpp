// Reading a story's source folder: the parts in order, then the word lists, the points file and
// the lines directives.
#include "tools/avd/source/story_source.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "engine/game_state.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/source/story_source_reader.h"

namespace avd {

namespace {

constexpr const char* kStoryFile = "story.txt";

// The declaration of the number nearest to NUMBER, which is not declared (the lower one of two
// as near), for the empty line that NUMBER gets.
Origin NearestDeclaration(const std::map<int, SourceLine>& synonyms, int number) {
  auto above = synonyms.upper_bound(number);
  if (above == synonyms.begin()) {
    return above->second.origin;
  }
  auto below = std::prev(above);
  if (above == synonyms.end() || number - below->first <= above->first - number) {
    return below->second.origin;
  }
  return above->second.origin;
}

// komande.avd or objekti.avd: line n the synonyms of number n, as many lines as the highest.
DataFile WordList(const std::map<int, SourceLine>& synonyms) {
  DataFile file;
  file.origin = {kStoryFile, 0};
  if (synonyms.empty()) {
    return file;
  }
  file.origin = synonyms.rbegin()->second.origin;
  for (int number = 1; number <= synonyms.rbegin()->first; ++number) {
    auto found = synonyms.find(number);
    if (found == synonyms.end()) {
      file.lines.push_back({"", NearestDeclaration(synonyms, number), {}});
    } else {
      file.lines.push_back({found->second.text, found->second.origin, {}});
    }
  }
  return file;
}

// With a points-line the `points` of the flags make nothing.
void WarnAboutIgnoredPoints(SourceReader& reader) {
  int first = 0;  // the line of story.txt of the first flag given points
  for (const auto& [flag, points] : reader.points) {
    int line = reader.story.data.names.flags[flag].origin.line;
    first = first == 0 ? line : std::min(first, line);
  }
  if (first != 0) {
    reader.Warning(reader.pointsLine->origin,
                   "points-line gives the points line as it stands: the points given to flags "
                   "(first at " +
                       std::string(kStoryFile) + ":" + std::to_string(first) + ") are ignored");
  }
}

// Where the points line is said to be made, so that a message about it has a line: the first
// flag given points, else the first flag, else the first line of story.txt.
Origin PointsOrigin(const SourceReader& reader) {
  std::optional<Origin> pointed;
  std::optional<Origin> any;
  auto earlier = [](const Origin& origin, const std::optional<Origin>& soFar) {
    return !soFar || origin.line < soFar->line;
  };
  for (const auto& [flag, thing] : reader.story.data.names.flags) {
    if (reader.points.contains(flag) && earlier(thing.origin, pointed)) {
      pointed = thing.origin;
    }
    if (earlier(thing.origin, any)) {
      any = thing.origin;
    }
  }
  return pointed ? *pointed : any ? *any : Origin{kStoryFile, 1};
}

// poeni.avd: the points-line, or the points of flags 1..61 in two characters each.
DataFile PointsFile(SourceReader& reader) {
  DataFile file;
  file.origin = {kStoryFile, 0};
  if (reader.pointsLine) {
    file.origin = reader.pointsLine->origin;
    file.lines.push_back({reader.pointsLine->text, reader.pointsLine->origin, {}});
    WarnAboutIgnoredPoints(reader);
    return file;
  }
  file.origin = PointsOrigin(reader);
  std::string line;
  for (int flag = 1; flag <= engine::kFlagCount; ++flag) {
    auto found = reader.points.find(flag);
    char pair[8];
    std::snprintf(pair, sizeof pair, "%2d", found == reader.points.end() ? 0 : found->second);
    line += pair;
  }
  file.lines.push_back({line, file.origin, {}});
  return file;
}

void ApplyLinesDirectives(SourceReader& reader) {
  for (const auto& [name, directive] : reader.linesDirectives) {
    auto [found, added] = reader.story.data.files.insert({name, DataFile{}});
    DataFile& file = found->second;
    if (added) {
      file.origin = directive.origin;
    }
    auto count = static_cast<std::size_t>(directive.count);
    for (std::size_t i = count; i < file.lines.size(); ++i) {
      if (!file.lines[i].text.empty()) {
        reader.Error(directive.origin, "line " + std::to_string(i + 1) + " of " + name +
                                           " is not empty; lines cuts only empty lines");
        return;
      }
    }
    if (file.lines.size() > count) {
      file.lines.resize(count);
    }
    while (file.lines.size() < count) {
      file.lines.push_back({"", directive.origin, {}});
    }
  }
}

// A file copied as it is must not stand in for a data file the story makes.
void CheckCopies(SourceReader& reader) {
  const IntroPlan& intro = reader.story.intro;
  for (std::size_t i = 0; i < intro.copies.size(); ++i) {
    std::string name = std::filesystem::path(intro.copies[i]).filename().string();
    if (reader.story.data.files.contains(name)) {
      reader.Error(intro.copyOrigins[i], name + " is a data file the story makes already");
    }
  }
}

}  // namespace

bool IsStorySourceFolder(const std::string& dir) {
  std::error_code error;
  return std::filesystem::exists(
      std::filesystem::symlink_status(std::filesystem::path(dir) / kStoryFile, error));
}

bool ReadStorySource(const std::string& src, StorySource& story, std::ostream& err) {
  story = StorySource{};
  SourceReader reader(src, story);
  std::error_code error;
  if (!std::filesystem::is_directory(src, error)) {
    err << ToolName() << ": " << src << " is not a story folder\n";
    return false;
  }
  ReadDeclarations(reader);
  ReadPassageFiles(reader);
  ReadActionFiles(reader);
  ReadScripts(reader);
  ReadIntro(reader);
  ReadPronunciations(reader);
  story.data.files["komande.avd"] = WordList(reader.commandSynonyms);
  story.data.files["objekti.avd"] = WordList(reader.objectSynonyms);
  story.data.files["poeni.avd"] = PointsFile(reader);
  ApplyLinesDirectives(reader);
  CheckCopies(reader);
  CountOtherUses(reader);
  for (const SourceMessage& message : story.messages) {
    err << MessageLine(src, message) << "\n";
  }
  return !reader.failed;
}

std::string MessageLine(const std::string& src, const SourceMessage& message) {
  return PlaceIn(src, message.origin) + (message.error ? ": error: " : ": warning: ") +
         Printable(message.text);
}

}  // namespace avd
