// actions*.txt and scripts.txt: the action files of the commands and the four script files.
#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/command_parser.h"
#include "tools/avd/source/story_source_items.h"

namespace avd {

namespace {

constexpr const char* kScriptsFile = "scripts.txt";
constexpr std::string_view kRawConditions = "raw-conditions";
constexpr std::string_view kRawActions = "raw-actions";

// The two lines of a pair of an action file, as its `on` block gives them.
struct ActionBlock {
  Origin origin;
  DataLine conditions;
  DataLine actions;
  bool alternatives = false;
  bool raw = false;
};

// The blocks of each command, by pair; kDefaultPair holds the block of `on COMMAND *`.
using ActionBlocks = std::map<int, std::map<int, ActionBlock>>;

// `on COMMAND *`: the answer of every object that no block of the command names.
constexpr int kDefaultPair = 0;
constexpr std::string_view kEveryObject = "*";

// `on COMMAND [OBJECT|*]`: the block it starts, or nothing after an error.
ActionBlock* StartBlock(SourceReader& reader, const SourceLine& line,
                        const std::vector<Word>& words, ActionBlocks& blocks) {
  if (words.size() < 2 || words.size() > 3) {
    reader.Error(line.origin, "on takes a command and an object, or a command alone");
    return nullptr;
  }
  std::optional<int> command = ResolveNumber(reader, line.origin, Kind::kCommand, words[1].text);
  std::optional<int> pair = engine::kNoObjectPair;
  if (words.size() == 3) {
    pair = words[2].text == kEveryObject
               ? kDefaultPair
               : ResolveNumber(reader, line.origin, Kind::kObject, words[2].text);
  }
  if (!command || !pair) {
    return nullptr;
  }
  auto [found, added] = blocks[*command].insert({*pair, ActionBlock{}});
  if (!added) {
    reader.Error(line.origin,
                 "this action is written twice (first at " + Place(found->second.origin) + ")");
    return nullptr;
  }
  ActionBlock& block = found->second;
  block.origin = line.origin;
  block.conditions.origin = line.origin;
  block.actions.origin = line.origin;
  return &block;
}

// A raw-conditions or raw-actions line of a block: the line of the data file as it stands.
void ReadRawLine(SourceReader& reader, const SourceLine& line, const Word& keyword,
                 ActionBlock& block) {
  if (block.alternatives) {
    reader.Error(line.origin, "a block holds alternative lines or raw lines, not both");
    return;
  }
  block.raw = true;
  DataLine& target = keyword.text == kRawConditions ? block.conditions : block.actions;
  if (target.origin.line != block.origin.line) {
    reader.Error(line.origin, std::string(keyword.text) + " is given twice in this block");
    return;
  }
  target.text = TextAfterWord(line.text, keyword);
  target.origin = line.origin;
  CheckStorable(reader, line.origin, target.text);
}

// `CONDITIONS -> ACTIONS`: one alternative of the block.
void ReadAlternative(SourceReader& reader, const SourceLine& line, ActionBlock& block) {
  if (block.raw) {
    reader.Error(line.origin, "a block holds alternative lines or raw lines, not both");
    return;
  }
  std::optional<ItemLineTexts> texts = ReadItemLine(reader, line, true);
  if (!texts) {
    NoteNamesOnMistakenLine(reader, line);
    return;
  }
  block.alternatives = true;
  block.conditions.text += texts->conditions + ";";
  block.actions.text += texts->actions + ";";
  block.conditions.alternatives.push_back(line.origin);
  block.actions.alternatives.push_back(line.origin);
}

// A line under an `on` line that had a mistake, read into a block of its own that is dropped.
void ReadUnplacedLine(SourceReader& reader, const SourceLine& line,
                      const std::vector<Word>& words) {
  ActionBlock dropped;
  dropped.origin = line.origin;
  dropped.conditions.origin = line.origin;
  dropped.actions.origin = line.origin;
  if (words[0].text == kRawConditions || words[0].text == kRawActions) {
    ReadRawLine(reader, line, words[0], dropped);
  } else {
    ReadAlternative(reader, line, dropped);
  }
  NoteNamesOnMistakenLine(reader, line);
}

void ReadActionFile(SourceReader& reader, const std::string& relative, ActionBlocks& blocks) {
  std::vector<SourceLine> lines;
  if (!ReadNeededSourceLines(reader, relative, lines)) {
    return;
  }
  ActionBlock* block = nullptr;
  bool inBlock = false;  // also after an `on` line with a mistake, whose lines are skipped
  for (const SourceLine& line : lines) {
    if (IsCommentOrBlank(line.text)) {
      continue;
    }
    std::vector<Word> words = SplitWords(line.text);
    if (words[0].text == "on") {
      block = StartBlock(reader, line, words, blocks);
      inBlock = true;
    } else if (!inBlock) {
      reader.Error(line.origin, "an alternative belongs under an `on COMMAND OBJECT` line");
    } else if (block == nullptr) {
      // The lines of a block whose `on` line had a mistake: their own mistakes are said, and
      // what they would do is not held against the rest of the story.
      ReadUnplacedLine(reader, line, words);
    } else if (words[0].text == kRawConditions || words[0].text == kRawActions) {
      ReadRawLine(reader, line, words[0], *block);
    } else {
      ReadAlternative(reader, line, *block);
    }
  }
}

// The action file of a command: its 59 pairs; those without a block of their own have the
// block of `on COMMAND *` when they are declared objects, and are empty otherwise.
DataFile ActionFile(const SourceReader& reader, const std::map<int, ActionBlock>& pairs,
                    const Origin& origin) {
  DataFile file;
  file.origin = origin;
  const std::map<int, NamedThing>& objects = reader.story.data.names.objects;
  auto everyObject = pairs.find(kDefaultPair);
  for (int pair = 1; pair <= engine::kNoObjectPair; ++pair) {
    auto found = pairs.find(pair);
    if (found == pairs.end() && everyObject != pairs.end() && objects.contains(pair)) {
      found = everyObject;
    }
    if (found == pairs.end()) {
      file.lines.push_back({"", origin, {}});
      file.lines.push_back({"", origin, {}});
    } else {
      file.lines.push_back(found->second.conditions);
      file.lines.push_back(found->second.actions);
    }
  }
  return file;
}

// The `on` line written first of a command's blocks.
Origin FirstWritten(const std::map<int, ActionBlock>& pairs) {
  Origin first = pairs.begin()->second.origin;
  for (const auto& [pair, block] : pairs) {
    if (block.origin.file < first.file ||
        (block.origin.file == first.file && block.origin.line < first.line)) {
      first = block.origin;
    }
  }
  return first;
}

// `on COMMAND *` when every declared object has a block of its own: it answers nothing.
void WarnOfAnAnswerForNoObject(SourceReader& reader, const std::map<int, ActionBlock>& pairs) {
  auto everyObject = pairs.find(kDefaultPair);
  if (everyObject == pairs.end()) {
    return;
  }
  for (const auto& [object, declared] : reader.story.data.names.objects) {
    if (!pairs.contains(object)) {
      return;
    }
  }
  reader.Warning(everyObject->second.origin,
                 "every object has a block of its own: this answer is never given");
}

}  // namespace

void ReadActionFiles(SourceReader& reader) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(reader.src, error)) {
    std::string name = entry.path().filename().string();
    if (name.starts_with("actions") && name.ends_with(".txt") && !entry.is_directory(error)) {
      names.push_back(name);
    }
  }
  std::sort(names.begin(), names.end());
  ActionBlocks blocks;
  for (const std::string& name : names) {
    ReadActionFile(reader, name, blocks);
  }
  // Every declared command has an action file; so has a command given by number in an `on`.
  for (const auto& [command, declared] : reader.story.data.names.commands) {
    blocks[command];
  }
  for (const auto& [command, pairs] : blocks) {
    auto declared = reader.story.data.names.commands.find(command);
    Origin origin = declared != reader.story.data.names.commands.end() ? declared->second.origin
                                                                       : FirstWritten(pairs);
    reader.story.data.files[std::to_string(command) + "obj.avd"] =
        ActionFile(reader, pairs, origin);
    WarnOfAnAnswerForNoObject(reader, pairs);
  }
}

namespace {

// A script file being read: its lines, and whether a raw-conditions line waits for its
// raw-actions line.
struct ScriptFile {
  DataFile* file = nullptr;
  bool awaitingRawActions = false;
  Origin rawOrigin;
};

// The script file a heading line names ("every turn", "room script N"), or nothing.
std::optional<std::string> ScriptFileNamed(const std::vector<Word>& words) {
  if (words.size() == 2 && words[0].text == "every" && words[1].text == "turn") {
    return "1spec.avd";
  }
  if (words.size() == 3 && words[0].text == "room" && words[1].text == "script" &&
      words[2].text.size() == 1 && words[2].text[0] >= '1' && words[2].text[0] <= '3') {
    return std::string(words[2].text) + "room.avd";
  }
  return std::nullopt;
}

// A line that starts like a heading but names no script ("room script 4", "every turn 2").
bool LooksLikeHeading(std::string_view text, const std::vector<Word>& words) {
  bool room = words.size() >= 2 && words[0].text == "room" && words[1].text == "script";
  bool every = words[0].text == "every";
  return (room || every) && text.find("->") == std::string_view::npos;
}

void EndRawEntry(SourceReader& reader, ScriptFile& script) {
  if (script.awaitingRawActions) {
    reader.Error(script.rawOrigin, "raw-conditions is followed by its raw-actions line");
    script.awaitingRawActions = false;
  }
}

void ReadEntry(SourceReader& reader, const SourceLine& line, const std::vector<Word>& words,
               ScriptFile& script) {
  if (words[0].text == kRawActions && script.awaitingRawActions) {
    std::string text(TextAfterWord(line.text, words[0]));
    CheckStorable(reader, line.origin, text);
    script.file->lines.push_back({text, line.origin, {}});
    script.awaitingRawActions = false;
    return;
  }
  EndRawEntry(reader, script);
  if (words[0].text == kRawConditions) {
    std::string text(TextAfterWord(line.text, words[0]));
    CheckStorable(reader, line.origin, text);
    script.file->lines.push_back({text, line.origin, {}});
    script.awaitingRawActions = true;
    script.rawOrigin = line.origin;
    return;
  }
  if (words[0].text == kRawActions) {
    reader.Error(line.origin, "raw-actions follows a raw-conditions line");
    return;
  }
  if (std::optional<ItemLineTexts> texts = ReadItemLine(reader, line, false)) {
    script.file->lines.push_back({texts->conditions, line.origin, {}});
    script.file->lines.push_back({texts->actions, line.origin, {}});
  } else {
    NoteNamesOnMistakenLine(reader, line);
  }
}

}  // namespace

void ReadScripts(SourceReader& reader) {
  std::map<std::string, DataFile>& files = reader.story.data.files;
  for (const char* name : {"1spec.avd", "1room.avd", "2room.avd", "3room.avd"}) {
    files[name].origin = {kScriptsFile, 0};
  }
  std::vector<SourceLine> lines;
  if (ReadSourceLines(reader, kScriptsFile, lines) != SourceRead::kRead) {
    return;  // a story without scripts has empty script files
  }
  std::set<std::string> seen;
  ScriptFile script;
  for (const SourceLine& line : lines) {
    if (IsCommentOrBlank(line.text)) {
      continue;
    }
    std::vector<Word> words = SplitWords(line.text);
    if (std::optional<std::string> name = ScriptFileNamed(words)) {
      EndRawEntry(reader, script);
      script.file = &files[*name];
      if (!seen.insert(*name).second) {
        reader.Error(line.origin,
                     "this script is written twice (first at " + Place(script.file->origin) + ")");
        script.file = nullptr;
        continue;
      }
      script.file->origin = line.origin;
    } else if (LooksLikeHeading(line.text, words)) {
      EndRawEntry(reader, script);
      std::string_view heading = std::string_view(line.text).substr(words.front().start);
      heading = heading.substr(0, heading.find_last_not_of(' ') + 1);
      reader.Error(line.origin, "\"" + std::string(heading) +
                                    "\" names no script: the scripts are `every turn`, `room "
                                    "script 1`, `room script 2` and `room script 3`");
      // Its entries are not read into the script before it.
      script.file = nullptr;
      seen.insert("");
    } else if (script.file == nullptr && seen.empty()) {
      reader.Error(line.origin, "an entry belongs under `every turn` or `room script N`");
    } else if (script.file != nullptr) {
      ReadEntry(reader, line, words, script);
    }
  }
  EndRawEntry(reader, script);
}

}  // namespace avd
