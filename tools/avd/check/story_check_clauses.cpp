// Cutting the action files and script files into alternatives, entries and items, as the
// command parser and the script interpreter read them.
#include "tools/avd/check/story_check_clauses.h"

#include <algorithm>

namespace avd {

namespace {

const DataLine* LineAt(const DataFile& file, std::size_t index) {
  return index < file.lines.size() ? &file.lines[index] : nullptr;
}

// Where alternative K (from 0) of a line was written: its own line in the source when the
// story says, else the line.
Origin AlternativeOrigin(const DataLine* line, std::size_t k, const std::string& fileName,
                         std::size_t index) {
  if (line == nullptr) {
    return {fileName, static_cast<int>(index) + 1};
  }
  if (k < line->alternatives.size() && !line->alternatives[k].file.empty()) {
    return line->alternatives[k];
  }
  if (line->origin.file.empty()) {
    return {fileName, static_cast<int>(index) + 1};
  }
  return line->origin;
}

std::string TextAt(const std::vector<std::string>& texts, std::size_t k) {
  return k < texts.size() ? texts[k] : std::string();
}

// The alternatives of one pair: condition line INDEX and the action line after it.
void AddPairClauses(const std::string& fileName, const DataFile& file, int pair,
                    std::vector<Clause>& clauses) {
  std::size_t index = static_cast<std::size_t>(2 * pair - 2);
  const DataLine* conditionLine = LineAt(file, index);
  const DataLine* actionLine = LineAt(file, index + 1);
  Alternatives conditions = SplitAlternatives(conditionLine ? conditionLine->text : "");
  Alternatives actions = SplitAlternatives(actionLine ? actionLine->text : "");
  std::size_t written = std::max(conditions.texts.size(), actions.texts.size());
  std::size_t count = written;
  // The game takes an empty alternative, which always holds, once the written ones have
  // failed and the condition line still holds text, and for a line without any ';'.
  if (written == 0 || (!conditions.rest.empty() && conditions.texts.size() == written)) {
    ++count;
  }
  for (std::size_t k = 0; k < count; ++k) {
    Clause clause;
    clause.file = fileName;
    clause.dialect = Dialect::kCommand;
    clause.conditions = TextAt(conditions.texts, k);
    clause.actions = TextAt(actions.texts, k);
    clause.conditionOrigin = AlternativeOrigin(conditionLine, k, fileName, index);
    clause.actionOrigin = AlternativeOrigin(actionLine, k, fileName, index + 1);
    clause.pair = pair;
    clause.alternative = static_cast<int>(k) + 1;
    clause.written = k < written;
    clauses.push_back(std::move(clause));
  }
}

void AddActionFileClauses(const std::string& fileName, const DataFile& file,
                          std::vector<Clause>& clauses) {
  int lines = std::min(static_cast<int>(file.lines.size()), engine::kActionFileLines);
  for (int pair = 1; 2 * pair - 1 <= lines; ++pair) {
    AddPairClauses(fileName, file, pair, clauses);
  }
}

// A script file's entries: lines 1 and 2, 3 and 4, ...; a last line alone has an empty
// action line.
void AddScriptClauses(const std::string& fileName, const DataFile& file,
                      std::vector<Clause>& clauses) {
  for (std::size_t index = 0; index < file.lines.size(); index += 2) {
    const DataLine* conditionLine = LineAt(file, index);
    const DataLine* actionLine = LineAt(file, index + 1);
    Clause clause;
    clause.file = fileName;
    clause.dialect = Dialect::kRoom;
    clause.conditions = conditionLine->text;
    clause.actions = actionLine ? actionLine->text : "";
    clause.conditionOrigin = AlternativeOrigin(conditionLine, 0, fileName, index);
    clause.actionOrigin =
        actionLine ? AlternativeOrigin(actionLine, 0, fileName, index + 1) : clause.conditionOrigin;
    clause.pair = static_cast<int>(index / 2) + 1;
    clause.alternative = 1;
    clauses.push_back(std::move(clause));
  }
}

}  // namespace

const std::vector<std::string> kScriptFiles = {"1spec.avd", "1room.avd", "2room.avd", "3room.avd"};

std::vector<Clause> StoryClauses(const StoryData& story) {
  std::vector<Clause> clauses;
  for (const auto& [name, file] : story.files) {
    if (ActionFileCommand(name) != 0) {
      AddActionFileClauses(name, file, clauses);
    }
  }
  for (const std::string& name : kScriptFiles) {
    auto found = story.files.find(name);
    if (found != story.files.end()) {
      AddScriptClauses(name, found->second, clauses);
    }
  }
  return clauses;
}

}  // namespace avd
