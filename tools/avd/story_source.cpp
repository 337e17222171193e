// Reading a story's source folder: the parts in order, then the word lists, the points file and
// the lines directives.
#include "tools/avd/story_source.h"

#include <cstdio>
#include <filesystem>

#include "tools/avd/story_source_reader.h"

namespace avd {

namespace {

constexpr const char* kStoryFile = "story.txt";
constexpr int kFlagCount = 61;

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
      file.lines.push_back({"", file.origin, {}});
    } else {
      file.lines.push_back({found->second.text, found->second.origin, {}});
    }
  }
  return file;
}

// poeni.avd: the points-line, or the points of flags 1..61 in two characters each.
DataFile PointsFile(const SourceReader& reader) {
  DataFile file;
  file.origin = {kStoryFile, 0};
  if (reader.pointsLine) {
    file.origin = reader.pointsLine->origin;
    file.lines.push_back({reader.pointsLine->text, reader.pointsLine->origin, {}});
    return file;
  }
  std::string line;
  for (int flag = 1; flag <= kFlagCount; ++flag) {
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

bool ReadStorySource(const std::string& src, StorySource& story, std::ostream& err) {
  story = StorySource{};
  SourceReader reader(src, story, err);
  std::error_code error;
  if (!std::filesystem::is_directory(src, error)) {
    err << "avd: " << src << " is not a story folder\n";
    return false;
  }
  ReadDeclarations(reader);
  ReadPassageFiles(reader);
  ReadActionFiles(reader);
  ReadScripts(reader);
  ReadIntro(reader);
  story.data.files["komande.avd"] = WordList(reader.commandSynonyms);
  story.data.files["objekti.avd"] = WordList(reader.objectSynonyms);
  story.data.files["poeni.avd"] = PointsFile(reader);
  ApplyLinesDirectives(reader);
  CheckCopies(reader);
  return !reader.failed;
}

}  // namespace avd
