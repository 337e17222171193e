// The command list and the object list: synonyms that can never match, synonyms that an
// earlier one hides, and the action file that each command with synonyms needs.
#include <algorithm>
#include <map>

#include "engine/data_file.h"
#include "engine/game_state.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

// The verbs the game answers itself; they never reach the command list.
constexpr std::string_view kBuiltInVerbs[] = {"INVENTAR", "SNIMI", "UCITAJ",
                                              "HELP",     "POMOC", "ARRRGHHHH"};

enum class ListKind { kCommands, kObjects };

struct WordList {
  ListKind kind;
  std::string fileName;
  const DataFile* file;
  const StoryNames* names;
};

// One synonym of a list line. The game reads the text after the last ';' as a last synonym.
struct Synonym {
  std::string text;
  bool afterLastSemicolon = false;
};

std::vector<Synonym> LineSynonyms(std::string_view line) {
  Alternatives parts = SplitAlternatives(line);
  std::vector<Synonym> synonyms;
  for (std::string& text : parts.texts) {
    synonyms.push_back({std::move(text), false});
  }
  if (!parts.rest.empty() || synonyms.empty()) {
    synonyms.push_back({parts.rest, !parts.rest.empty()});
  }
  return synonyms;
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string LineThing(const WordList& list, int number) {
  return list.kind == ListKind::kCommands ? CommandText(*list.names, number)
                                          : ObjectText(*list.names, number);
}

// The characters the input line lets the player type (small letters become capitals).
bool CanBeTyped(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '/';
}

// Synonyms the player can never type: small letters, a blank in a verb, other characters.
void CheckSpelling(const WordList& list, const std::string& synonym, const Origin& origin,
                   std::vector<Finding>& findings) {
  if (std::any_of(synonym.begin(), synonym.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    AddError(findings, origin,
             "synonym " + Quoted(synonym) +
                 " has small letters: it never matches, the player's line is read in capitals");
    return;
  }
  if (list.kind == ListKind::kCommands && synonym.find(' ') != std::string::npos) {
    AddError(findings, origin,
             "command synonym " + Quoted(synonym) + " holds a blank: a verb never does");
    return;
  }
  auto odd = std::find_if(synonym.begin(), synonym.end(), [](char c) { return !CanBeTyped(c); });
  if (odd != synonym.end()) {
    AddWarning(findings, origin,
               "synonym " + Quoted(synonym) + " holds '" + std::string(1, *odd) +
                   "', which the player cannot type");
  }
}

// Synonyms the game takes before the story sees them, or that the player can hardly type.
void CheckReach(const WordList& list, const std::string& synonym, const Origin& origin,
                std::vector<Finding>& findings) {
  if (list.kind == ListKind::kCommands) {
    if (std::find(std::begin(kBuiltInVerbs), std::end(kBuiltInVerbs), synonym) !=
        std::end(kBuiltInVerbs)) {
      AddWarning(findings, origin,
                 Quoted(synonym) + " is the game's own command: it never reaches the story");
    } else if (synonym.front() == '/') {
      AddWarning(findings, origin,
                 Quoted(synonym) + " starts with '/': the game runs such a line as items");
    }
  } else if (synonym.front() == ' ' || synonym.back() == ' ') {
    AddWarning(findings, origin,
               "object synonym " + Quoted(synonym) + " starts or ends with a blank");
  }
}

// The first empty synonym of the object list matches the empty noun of a command typed
// without an object, which then runs that object's pair instead of its no-object pair (or of
// "Ne ide bas..."). In a story read from its source an empty line is mostly a number left
// undeclared below the highest; its origin is then the declaration nearest to it.
void ReportEmptyObjectSynonym(const WordList& list, const std::string& line, int number,
                              const Origin& origin, std::vector<Finding>& findings) {
  std::string object = ObjectText(*list.names, number);
  std::string what = line.empty() ? " has no synonyms" : " has an empty synonym";
  if (line.empty() && origin.file != list.fileName && !list.names->objects.contains(number)) {
    what =
        " is not declared, so its line of objekti.avd is empty (declare every object up to "
        "the highest)";
  }
  AddError(findings, origin,
           object + what + ": commands typed without an object will run object " +
               std::to_string(number) + "'s pair instead of their own");
}

void CheckList(const WordList& list, std::vector<Finding>& findings) {
  const std::vector<DataLine>& lines = list.file->lines;
  std::map<std::string, int> firstLine;  // synonym -> the line that wins it
  bool emptySeen = false;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    int number = static_cast<int>(index) + 1;
    Origin origin = LineOrigin(list.fileName, *list.file, index);
    for (const Synonym& synonym : LineSynonyms(lines[index].text)) {
      if (synonym.afterLastSemicolon) {
        AddError(findings, origin,
                 Quoted(synonym.text) + " after the last ';': end every synonym with ';'");
      }
      if (synonym.text.empty()) {
        if (list.kind == ListKind::kObjects && !emptySeen) {
          ReportEmptyObjectSynonym(list, lines[index].text, number, origin, findings);
        }
        emptySeen = true;
        continue;
      }
      CheckSpelling(list, synonym.text, origin, findings);
      CheckReach(list, synonym.text, origin, findings);
      auto [winner, inserted] = firstLine.emplace(synonym.text, number);
      if (inserted) {
        continue;
      }
      if (winner->second == number) {
        AddError(findings, origin,
                 "synonym " + Quoted(synonym.text) + " stands twice on this line");
      } else {
        AddError(findings, origin,
                 "synonym " + Quoted(synonym.text) + " is already " +
                     LineThing(list, winner->second) + ": this one never matches");
      }
    }
  }
}

void CheckListLength(const WordList& list, std::vector<Finding>& findings) {
  // Command numbers are signed 16-bit: the parser never searches lines after the largest.
  std::size_t usable =
      list.kind == ListKind::kCommands ? engine::kLargestNumber : engine::kObjectCount;
  std::size_t count = list.file->lines.size();
  if (count <= usable) {
    return;
  }
  std::string message = list.fileName + " has " + std::to_string(count) + " lines; ";
  if (list.kind == ListKind::kObjects) {
    message += "the game has room for " + std::to_string(usable) + " objects only";
  } else {
    message += "the game never searches lines after " + std::to_string(usable);
  }
  AddWarning(findings, LineOrigin(list.fileName, *list.file, usable), message);
}

bool HasSynonym(const DataLine& line) {
  std::vector<Synonym> synonyms = LineSynonyms(line.text);
  return std::any_of(synonyms.begin(), synonyms.end(),
                     [](const Synonym& synonym) { return !synonym.text.empty(); });
}

// Every command with a synonym needs its action file; an action file of a command without
// synonyms is never opened.
void CheckActionFilesPresent(const StoryData& story, const DataFile& commands,
                             std::vector<Finding>& findings) {
  for (std::size_t index = 0; index < commands.lines.size(); ++index) {
    int number = static_cast<int>(index) + 1;
    std::string actionFile = engine::DataFileName(number, "obj.avd");
    if (HasSynonym(commands.lines[index]) && !HasFile(story, actionFile)) {
      AddError(findings, LineOrigin("komande.avd", commands, index),
               CommandText(story.names, number) + " has no action file " + actionFile +
                   ": the game stops when it is used");
    }
  }
  for (const auto& [name, file] : story.files) {
    int number = ActionFileCommand(name);
    std::size_t index = static_cast<std::size_t>(number) - 1;
    if (number != 0 && (index >= commands.lines.size() || !HasSynonym(commands.lines[index]))) {
      AddWarning(
          findings, FileOrigin(name, file),
          CommandText(story.names, number) + " has no synonyms: the game never opens " + name);
    }
  }
}

}  // namespace

void CheckWordLists(const StoryData& story, std::vector<Finding>& findings) {
  for (ListKind kind : {ListKind::kCommands, ListKind::kObjects}) {
    std::string name = kind == ListKind::kCommands ? "komande.avd" : "objekti.avd";
    const DataFile* file = FindDataFile(story, name);
    if (file == nullptr) {
      continue;
    }
    WordList list{kind, name, file, &story.names};
    CheckList(list, findings);
    CheckListLength(list, findings);
  }
  if (const DataFile* commands = FindDataFile(story, "komande.avd")) {
    CheckActionFilesPresent(story, *commands, findings);
  }
}

}  // namespace avd
