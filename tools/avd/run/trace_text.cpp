// The words of the trace, from the story's source when it is known (its names and the lines
// each data line came from) and from the data files' own places otherwise.
#include "tools/avd/run/trace_text.h"

#include <algorithm>

#include "engine/command_parser.h"
#include "engine/passage.h"
#include "tools/avd/run/run_state.h"

namespace avd {

namespace {

// The data line INDEX (from 0) of FILE, when the story has it and knows where it was written.
const DataLine* SourceLine(const StoryData& story, const std::string& file, std::size_t index) {
  // An INDEX past the end gives null, and so does a negative number cast to size_t by a caller,
  // since it wraps to a huge value. The pointer leads into STORY, so it holds only while STORY is
  // unchanged.
  auto found = story.files.find(file);
  if (found == story.files.end() || index >= found->second.lines.size()) {
    return nullptr;
  }
  const DataLine& line = found->second.lines[index];
  // An origin that is empty or names the data file itself tells nothing about a source, so callers
  // get null and print the data file's place instead.
  return line.origin.file.empty() || line.origin.file == file ? nullptr : &line;
}

// A number that is missing and one declared with an empty name read alike: KIND and the number, as
// in "command 12".
std::string NameOr(const std::map<int, NamedThing>& names, int number, const std::string& kind) {
  auto found = names.find(number);
  return found != names.end() && !found->second.name.empty() ? found->second.name
                                                             : kind + " " + std::to_string(number);
}

// "on uzmi sibice", "every turn", "room script 2".
std::string BlockText(const StoryData& story, const TracedClause& clause) {
  if (clause.alternative == 0) {
    return ScriptName(clause.file);
  }
  std::string block =
      "on " + NameOr(story.names.commands, ActionFileCommand(clause.file), "command");
  // The pair that stands for "no object" is left out, so a command alone reads "on" and its name.
  if (clause.pair != engine::kNoObjectPair) {
    block += " " + NameOr(story.names.objects, clause.pair, "object");
  }
  return block;
}

}  // namespace

std::string ClauseText(const StoryData& story, const TracedClause& clause) {
  bool script = clause.alternative == 0;
  // Each pair or entry takes two lines, conditions then actions, and this is the index of the
  // first: pair 2 gives 2, the third line.
  std::size_t index = static_cast<std::size_t>(2 * clause.pair - 2);
  const DataLine* line = SourceLine(story, clause.file, index);
  if (line == nullptr) {
    return script ? clause.file + " entry " + std::to_string(clause.pair)
                  : clause.file + " pair " + std::to_string(clause.pair) + ", alternative " +
                        std::to_string(clause.alternative);
  }
  Origin origin = line->origin;
  std::size_t k = static_cast<std::size_t>(clause.alternative - 1);
  // The line's own origin is only the start of its block, so the alternative's own place is
  // preferred. Raw lines record no alternatives and keep the line's origin. For a script k has
  // wrapped around, hence the test of script first.
  if (!script && k < line->alternatives.size() && !line->alternatives[k].file.empty()) {
    origin = line->alternatives[k];
  }
  std::string text = Place(origin) + ": " + BlockText(story, clause);
  return text + (script ? ", entry " + std::to_string(clause.pair)
                        : ", alternative " + std::to_string(clause.alternative));
}

int PassageLineCount(std::string_view digits) {
  // Too few digits count as no lines, and are turned away before the range is parsed.
  if (digits.size() < engine::kPassageArgumentLength) {
    return 0;
  }
  int count = engine::PassageLastLine(digits) - engine::PassageFirstLine(digits) + 1;
  return std::clamp(count, 0, engine::kResponseLineCount);
}

std::string PassageLineText(const StoryData& story, std::string_view digits, int line) {
  std::string file = engine::PassageFileName(digits);
  // A first line 00 reads as 01.
  int number = std::max(engine::PassageFirstLine(digits), 1) + line - 1;
  // Names are looked up by the leading argument digits alone, so longer DIGITS still find theirs.
  auto passage =
      story.names.passages.find(std::string(digits.substr(0, engine::kPassageArgumentLength)));
  std::string named = passage != story.names.passages.end() && !passage->second.name.empty()
                          ? "X " + passage->second.name
                          : "X" + std::string(digits);
  const DataLine* source = SourceLine(story, file, static_cast<std::size_t>(number - 1));
  return named + ", " + (source ? Place(source->origin) : file + ":" + std::to_string(number));
}

// The tests go from the verb to the object to the alternatives, so the first one that fails is the
// reason given.
std::string FallbackText(const StoryData& story, const engine::CommandParser& record) {
  if (record.commandNumber == 0) {
    return "the parser's answer: \"" + std::string(record.verb.View()) +
           "\" is no command of komande.avd";
  }
  std::string command = NameOr(story.names.commands, record.commandNumber, "command");
  if (record.objectNumber == 0 && !engine::IsNoObjectCommand(record.commandNumber)) {
    return "the parser's answer: " + command + " needs an object, and \"" +
           std::string(record.noun.View()) + "\" is none of objekti.avd";
  }
  // Rebuilds the clause for BlockText, which takes the command back out of the file name. The
  // alternative is 1 merely because 0 would mean a script.
  TracedClause block{std::to_string(record.commandNumber) + "obj.avd",
                     record.objectNumber != 0 ? record.objectNumber : engine::kNoObjectPair, 1};
  return "the parser's answer: no alternative of " + BlockText(story, block) + " held";
}

std::string ChangeText(const StoryNames& names, const engine::GameState& before,
                       const engine::GameState& after) {
  std::string text;
  auto part = [&](const std::string& words) { text += (text.empty() ? "" : "; ") + words; };
  if (before.room != after.room) {
    part(NamedText(Named::kRoom, names, before.room) + " -> " +
         NumberAndName(names.rooms, after.room));
  }
  // Flags and objects are indexed by their own number, so element 0 is not compared.
  for (int flag = 1; flag <= engine::kFlagCount; ++flag) {
    std::size_t i = static_cast<std::size_t>(flag);
    if (before.flags[i] != after.flags[i]) {
      // The sign follows the new value alone: a flag going from 1 to 2 is shown with "+" too.
      part((after.flags[i] != 0 ? "+" : "-") + NamedText(Named::kFlag, names, flag));
    }
  }
  for (int object = 1; object <= engine::kObjectCount; ++object) {
    std::size_t i = static_cast<std::size_t>(object);
    if (before.carried[i] != after.carried[i]) {
      part((after.carried[i] != 0 ? "+carried " : "-carried ") +
           NumberAndName(names.objects, object));
    }
  }
  return text.empty() ? "no change" : text;
}

}  // namespace avd
