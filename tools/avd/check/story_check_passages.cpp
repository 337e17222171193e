// The X items against the passage files they name, the lines no X item ever shows, and lines
// too wide for the message window.
#include <algorithm>
#include <map>
#include <set>

#include "engine/command_parser.h"
#include "engine/passage.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

// The message window's width, without the leading colour mark.
constexpr std::size_t kWindowWidth = 70;

struct XItem {
  std::string digits;
  Origin origin;
};

std::vector<XItem> ShownPassages(const std::vector<Clause>& clauses) {
  std::vector<XItem> items;
  for (const Clause& clause : clauses) {
    for (const Item& item : ScanItems(clause.actions)) {
      if (item.letter == 'X') {
        items.push_back({std::string(item.digits), clause.actionOrigin});
      }
    }
  }
  return items;
}

// Marks the lines an X item shows (from 0) and reports what is wrong with it. The game skips
// first - 1 lines and reads last - first + 1 lines, at most six; an empty line ends the answer.
void CheckPassage(const StoryData& story, const XItem& x,
                  std::map<std::string, std::set<int>>& shown, std::vector<Finding>& findings) {
  std::string what = PassageText(story.names, x.digits) + ": ";
  if (x.digits.size() < engine::kPassageArgumentLength) {
    AddError(findings, x.origin,
             what + "fewer than " + std::to_string(engine::kPassageArgumentLength) +
                 " digits: it shows nothing");
    return;
  }
  if (x.digits.size() > engine::kPassageArgumentLength) {
    AddWarning(findings, x.origin, what + "the digits after the sixth are not read");
  }
  std::string fileName = engine::PassageFileName(x.digits);
  int first = engine::PassageFirstLine(x.digits);
  int last = engine::PassageLastLine(x.digits);
  const DataFile* file = FindDataFile(story, fileName);
  if (!HasFile(story, fileName)) {
    AddError(
        findings, x.origin,
        what + "no passage file " + fileName + ": the game stops with \"ERROR: File is missing.\"");
  }
  if (last < first) {
    AddError(findings, x.origin, what + "the last line is before the first: it shows nothing");
    return;
  }
  int count = last - first + 1;
  if (count > engine::kResponseLineCount) {
    AddError(findings, x.origin,
             what + std::to_string(count) + " lines; an answer holds at most 6");
  }
  if (first == 0) {
    AddWarning(findings, x.origin, what + "first line 00 reads as 01 and takes one line more");
  }
  int start = std::max(first, 1);
  int end = start + std::min(count, engine::kResponseLineCount) - 1;
  if (file == nullptr) {
    return;
  }
  int size = static_cast<int>(file->lines.size());
  if (end > size) {
    AddError(findings, x.origin,
             what + "runs past the end of " + fileName + " (" + std::to_string(size) + " lines)");
  }
  std::set<int>& lines = shown[fileName];
  // The lines past the sixth of a range too long are said with it, not again as never shown.
  for (int line = end + 1; line <= std::min(start + count - 1, size); ++line) {
    lines.insert(line - 1);
  }
  for (int line = start; line <= std::min(end, size); ++line) {
    if (file->lines[static_cast<std::size_t>(line - 1)].text.empty()) {
      for (int after = line + 1; after <= std::min(end, size); ++after) {
        if (!file->lines[static_cast<std::size_t>(after - 1)].text.empty()) {
          Origin empty = LineOrigin(fileName, *file, static_cast<std::size_t>(line - 1));
          AddWarning(findings, x.origin,
                     what + "the empty line " + Place(empty) +
                         " ends the answer before the lines after it");
          break;
        }
      }
      return;
    }
    lines.insert(line - 1);
  }
}

// The story's passage that holds line LINE (from 1) of passage file NAME, or nullptr when the
// story names none there.
const NamedThing* PassageAt(const StoryNames& names, const std::string& fileName, int line) {
  for (const auto& [argument, passage] : names.passages) {
    if (argument.size() >= engine::kPassageArgumentLength &&
        argument.compare(0, 2, fileName, 0, 2) == 0 && engine::PassageFirstLine(argument) <= line &&
        line <= engine::PassageLastLine(argument)) {
      return &passage;
    }
  }
  return nullptr;
}

// Whether a line with a mistake may show the passage (or, for lines of no passage, any line of
// the file): the lines are then not said to be never shown.
bool PassageMayBeShown(const StoryData& story, const std::string& fileName,
                       const NamedThing* passage) {
  const SourceMistakes& mistakes = story.mistakes;
  if (mistakes.unknown.contains('X')) {
    return true;
  }
  for (const std::string& argument : mistakes.passages) {
    if (argument.compare(0, 2, fileName, 0, 2) != 0) {
      continue;
    }
    auto found = story.names.passages.find(argument);
    if (passage == nullptr || (found != story.names.passages.end() && &found->second == passage)) {
      return true;
    }
  }
  return false;
}

// Each run of lines that no X item shows, once, at its first line that holds text. A run ends
// where a passage of the story begins or ends, so that each passage is named in its own report.
void ReportUnshown(const StoryData& story, const std::string& name, const DataFile& file,
                   const std::set<int>& shown, std::vector<Finding>& findings) {
  auto unshown = [&](std::size_t index) { return shown.count(static_cast<int>(index)) == 0; };
  auto passageOf = [&](std::size_t index) {
    return PassageAt(story.names, name, static_cast<int>(index) + 1);
  };
  std::size_t index = 0;
  while (index < file.lines.size()) {
    if (!unshown(index) || file.lines[index].text.empty()) {
      ++index;
      continue;
    }
    std::size_t begin = index;
    const NamedThing* passage = passageOf(begin);
    int count = 0;
    for (; index < file.lines.size() && unshown(index) && passageOf(index) == passage; ++index) {
      count += file.lines[index].text.empty() ? 0 : 1;
    }
    std::string named =
        passage != nullptr && !passage->name.empty() ? " (passage " + passage->name + ")" : "";
    if (PassageMayBeShown(story, name, passage)) {
      continue;
    }
    AddWarning(findings, LineOrigin(name, file, begin),
               count == 1 ? "this line" + named + " is never shown: no X item covers it"
                          : "these " + std::to_string(count) + " lines" + named +
                                " are never shown: no X item covers them");
  }
}

// "no X item shows any passage of this file: nikad, predugo" for a file whose passages the
// story names, else "no X item shows any line of 05txt.avd".
std::string NoneShownText(const StoryNames& names, const std::string& fileName) {
  std::string passages;
  for (const auto& [argument, passage] : names.passages) {
    if (argument.compare(0, 2, fileName, 0, 2) == 0 && !passage.name.empty()) {
      passages += (passages.empty() ? "" : ", ") + passage.name;
    }
  }
  return passages.empty() ? "no X item shows any line of " + fileName
                          : "no X item shows any passage of this file: " + passages;
}

// The first line of a passage file that holds text, where the file as a whole is said.
Origin FirstLineOrigin(const std::string& name, const DataFile& file) {
  for (std::size_t index = 0; index < file.lines.size(); ++index) {
    if (!file.lines[index].text.empty()) {
      return LineOrigin(name, file, index);
    }
  }
  return FileOrigin(name, file);
}

// A leading '#' or '$' picks the line's colour and is not shown.
void CheckWidths(const std::string& name, const DataFile& file, std::vector<Finding>& findings) {
  for (std::size_t index = 0; index < file.lines.size(); ++index) {
    std::string_view text = file.lines[index].text;
    if (!text.empty() && (text.front() == '#' || text.front() == '$')) {
      text.remove_prefix(1);
    }
    if (text.size() > kWindowWidth) {
      AddError(
          findings, LineOrigin(name, file, index),
          "line of " + std::to_string(text.size()) + " characters: the message window shows 70");
    }
  }
}

}  // namespace

void CheckPassages(const StoryData& story, const std::vector<Clause>& clauses,
                   std::vector<Finding>& findings) {
  std::map<std::string, std::set<int>> shown;
  std::set<std::string> named;
  for (const XItem& x : ShownPassages(clauses)) {
    if (x.digits.size() >= engine::kPassageArgumentLength) {
      named.insert(engine::PassageFileName(x.digits));
    }
    CheckPassage(story, x, shown, findings);
  }
  for (const auto& [name, file] : story.files) {
    if (!IsPassageFileName(name)) {
      continue;
    }
    CheckWidths(name, file, findings);
    if (named.count(name) == 0) {
      if (!PassageMayBeShown(story, name, nullptr)) {
        AddWarning(findings, FirstLineOrigin(name, file), NoneShownText(story.names, name));
      }
    } else {
      ReportUnshown(story, name, file, shown[name], findings);
    }
  }
}

}  // namespace avd
