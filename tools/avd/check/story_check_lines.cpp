// The action files and script files line by line: pairs whose two lines do not go together,
// lines cut short of their ';', lines the game never reads.
#include <algorithm>

#include "engine/command_parser.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

// A line past the end reads as empty, so a file that stops on a condition line is checked as if an
// empty action line followed.
std::string LineText(const DataFile& file, std::size_t index) {
  return index < file.lines.size() ? file.lines[index].text : std::string();
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string AlternativeCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " alternative" : " alternatives");
}

// The condition line of pair PAIR (from 1) and the action line after it.
void CheckPair(const StoryData& story, const std::string& name, const DataFile& file, int pair,
               std::vector<Finding>& findings) {
  // Pairs count from 1 and lines from 0: pair 3 has its conditions at index 2 * 3 - 2 = 4 and its
  // actions at index 5.
  std::size_t index = static_cast<std::size_t>(2 * pair - 2);
  std::string conditionLine = LineText(file, index);
  std::string actionLine = LineText(file, index + 1);
  Alternatives conditions = SplitAlternatives(conditionLine);
  Alternatives actions = SplitAlternatives(actionLine);
  Origin conditionOrigin = LineOrigin(name, file, index);
  Origin actionOrigin = LineOrigin(name, file, index + 1);
  // Only text closed by ';' counts as an alternative: "S1;F2" gives one alternative, "S1", and
  // leaves "F2" as the rest.
  if (!conditions.rest.empty()) {
    AddError(findings, conditionOrigin,
             "conditions " + Quoted(conditions.rest) +
                 " after the last ';' are never tested: an alternative without conditions "
                 "runs instead");
  }
  if (!actions.rest.empty()) {
    AddError(findings, actionOrigin,
             "actions " + Quoted(actions.rest) + " after the last ';' never run");
  }
  // An empty condition line runs the first action alternative as ";" would.
  bool sameAsOneEmpty = conditionLine.empty() && actions.texts.size() == 1;
  // Only closed alternatives are compared, so a missing ';' can bring this error on top of the one
  // above: "S1" over "F2;" counts 0 against 1. An empty condition line over "F2;" passes, but over
  // "F2;F3;" it is 0 against 2 and fails.
  if (conditions.texts.size() != actions.texts.size() && !sameAsOneEmpty) {
    AddError(findings, conditionOrigin,
             "the condition line has " + AlternativeCount(conditions.texts.size()) +
                 " and the action line " + std::to_string(actions.texts.size()) +
                 ": they go together one by one");
  }
  int command = ActionFileCommand(name);
  // An object command may leave this pair empty without a warning; text in either of its lines is
  // enough to report it.
  if (pair == engine::kNoObjectPair && !engine::IsNoObjectCommand(command) &&
      (!conditionLine.empty() || !actionLine.empty())) {
    AddWarning(findings, conditionOrigin,
               CommandText(story.names, command) + " needs an object: its no-object pair (lines " +
                   std::to_string(engine::kActionFileLines - 1) + " and " +
                   std::to_string(engine::kActionFileLines) + ") never runs");
  }
}

void CheckActionFile(const StoryData& story, const std::string& name, const DataFile& file,
                     std::vector<Finding>& findings) {
  // The cap keeps CheckPair to the lines the game reads; later ones are left to the second loop.
  int lines = static_cast<int>(std::min<std::size_t>(file.lines.size(), engine::kActionFileLines));
  // The bound tests the pair's condition line only, so an odd last line still forms a pair: with 5
  // lines, pair 3 runs because 2 * 3 - 1 = 5.
  for (int pair = 1; 2 * pair - 1 <= lines; ++pair) {
    CheckPair(story, name, file, pair, findings);
  }
  // Indexes start at 0, so kActionFileLines is the index of the first line past the limit. Empty
  // lines there are ignored.
  for (std::size_t index = engine::kActionFileLines; index < file.lines.size(); ++index) {
    if (!file.lines[index].text.empty()) {
      AddWarning(findings, LineOrigin(name, file, index),
                 "the game never reads an action file past line " +
                     std::to_string(engine::kActionFileLines));
      // The first line with text stands for all that follow, so a long tail gives one warning.
      return;
    }
  }
}

}  // namespace

void CheckActionFiles(const StoryData& story, std::vector<Finding>& findings) {
  for (const auto& [name, file] : story.files) {
    // A command of 0 marks a name that is no action file; CheckPair relies on this when it looks
    // up the command's text.
    if (ActionFileCommand(name) != 0) {
      CheckActionFile(story, name, file, findings);
    }
  }
}

// A script that is absent is passed over here, because CheckRequiredFiles reports it.
void CheckScriptFiles(const StoryData& story, std::vector<Finding>& findings) {
  for (const std::string& name : kScriptFiles) {
    const DataFile* file = FindDataFile(story, name);
    // An empty file has an even count, so the size() - 1 below cannot wrap around. With 7 lines
    // the warning lands on index 6, the condition line of entry 4.
    if (file != nullptr && file->lines.size() % 2 != 0) {
      AddWarning(findings, LineOrigin(name, *file, file->lines.size() - 1),
                 "odd number of lines: this last condition line has no action line");
    }
  }
}

}  // namespace avd
