// text/NN*.txt: the passage files, with the names of their passages.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "tools/avd/source/story_source_reader.h"

namespace avd {

namespace {

constexpr const char* kTextFolder = "text";
// An X item names lines 1..99 of its file by two digits each.
constexpr int kLastShownLine = 99;

// The X argument of lines FIRST..LAST of file PREFIX.
std::string PassageArgument(const std::string& prefix, int first, int last) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d%02d", first % 100, last % 100);
  return prefix + digits;
}

struct OpenPassage {
  std::string name;
  Origin origin;
  int first = 0;  // the data line the passage starts at
};

// Ends the passage being read, if any, at the last line of FILE that holds text: empty lines
// after it (blank lines between passages) belong to no passage.
void EndPassage(SourceReader& reader, const std::string& prefix, const DataFile& file,
                std::optional<OpenPassage>& open) {
  if (!open) {
    return;
  }
  int last = static_cast<int>(file.lines.size());
  while (last >= open->first && file.lines[static_cast<std::size_t>(last) - 1].text.empty()) {
    --last;
  }
  if (std::max(open->first, last) > kLastShownLine) {
    reader.Error(open->origin, "passage " + open->name + " reaches line " +
                                   std::to_string(std::max(open->first, last)) + " of " + prefix +
                                   "txt.avd; an X item shows only lines 1.." +
                                   std::to_string(kLastShownLine));
  } else {
    std::string argument = PassageArgument(prefix, open->first, last);
    reader.passages[open->name] = argument;
    reader.story.data.names.passages.insert({argument, {open->name, open->origin}});
  }
  open.reset();
}

// Starts a passage at a marker line "= NAME" (or "=" alone, which starts lines of no passage).
void StartPassage(SourceReader& reader, const SourceLine& line, int first,
                  std::optional<OpenPassage>& open) {
  std::vector<Word> words = SplitWords(std::string_view(line.text).substr(1));
  if (words.empty()) {
    return;
  }
  std::string name(words[0].text);
  if (words.size() > 1 || !IsName(name)) {
    reader.Error(line.origin, "a line starting with = names a passage (a line of text that " +
                                  std::string("starts with = is written \\=)"));
    return;
  }
  if (auto found = reader.passages.find(name); found != reader.passages.end()) {
    reader.Error(line.origin, "passage name " + name + " is used twice");
    return;
  }
  open = OpenPassage{name, line.origin, first};
}

void ReadPassageFile(SourceReader& reader, const std::string& relative, const std::string& prefix) {
  std::vector<SourceLine> lines;
  if (!ReadNeededSourceLines(reader, relative, lines)) {
    return;
  }
  DataFile file;
  file.origin = {relative, 0};
  std::optional<OpenPassage> open;
  for (const SourceLine& line : lines) {
    int count = static_cast<int>(file.lines.size());
    if (line.text.starts_with('=')) {
      EndPassage(reader, prefix, file, open);
      StartPassage(reader, line, count + 1, open);
      continue;
    }
    std::string text = line.text.starts_with('\\') ? line.text.substr(1) : line.text;
    CheckStorable(reader, line.origin, text);
    file.lines.push_back({std::move(text), line.origin, {}});
  }
  EndPassage(reader, prefix, file, open);
  reader.story.data.files[prefix + "txt.avd"] = std::move(file);
}

}  // namespace

void ReadPassageFiles(SourceReader& reader) {
  std::filesystem::path folder = std::filesystem::path(reader.src) / kTextFolder;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    return;
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    std::string name = entry.path().filename().string();
    if (name.ends_with(".txt")) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  std::map<std::string, std::string> prefixes;  // data file prefix to the text file
  for (const std::string& name : names) {
    std::string relative = std::string(kTextFolder) + "/" + name;
    if (name.size() < 2 || !IsDigits(name.substr(0, 2))) {
      reader.Error({relative, 0}, "the name of a text file starts with the two digits of its " +
                                      std::string("data file (03-ulica.txt is 03txt.avd)"));
      continue;
    }
    std::string prefix = name.substr(0, 2);
    if (auto [found, added] = prefixes.insert({prefix, relative}); !added) {
      reader.Error({relative, 0}, "is " + prefix + "txt.avd as " + found->second + " is");
      continue;
    }
    ReadPassageFile(reader, relative, prefix);
  }
}

}  // namespace avd
