// The pairs of commands and objects that no line answers: the player who types them reads the
// game's own "Tu nesto ne stima, zar ne?". Said as notes, on request, one for each command.
#include <algorithm>

#include "engine/command_parser.h"
#include "engine/data_file.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

// Namespace-scope so that ListLines can return a reference to it when the file is absent; a local
// empty list would dangle.
const std::vector<DataLine> kNoLines;

const std::vector<DataLine>& ListLines(const StoryData& story, std::string_view name) {
  const DataFile* file = FindDataFile(story, name);
  return file != nullptr ? file->lines : kNoLines;
}

// The story's name of a command or object, else its first synonym in the word list LIST.
std::string NameOf(const std::map<int, NamedThing>& names, const StoryData& story,
                   std::string_view list, int number) {
  auto found = names.find(number);
  return found != names.end() && !found->second.name.empty() ? found->second.name
                                                             : FirstSynonym(story, list, number);
}

// Pair N owns two lines, at indexes 2N-2 and 2N-1: pair 3 is lines[4] and lines[5]. One non-empty
// line is enough to count as written, and an index past the end reads as empty, so a file that
// stops early leaves its later pairs unwritten.
bool PairWritten(const DataFile& file, int pair) {
  auto index = static_cast<std::size_t>(2 * pair - 2);
  auto text = [&](std::size_t k) { return k < file.lines.size() ? file.lines[k].text : ""; };
  return !text(index).empty() || !text(index + 1).empty();
}

}  // namespace

void NoteUnansweredPairs(const StoryData& story, std::vector<Finding>& findings) {
  const std::vector<DataLine>& commands = ListLines(story, "komande.avd");
  const std::vector<DataLine>& objects = ListLines(story, "objekti.avd");
  // Lines past kObjectCount are left out here; CheckListLength warns about them.
  std::size_t objectCount = std::min<std::size_t>(objects.size(), engine::kObjectCount);
  for (std::size_t index = 0; index < commands.size(); ++index) {
    int command = static_cast<int>(index) + 1;
    std::string word = NameOf(story.names.commands, story, "komande.avd", command);
    const DataFile* file = FindDataFile(story, engine::DataFileName(command, "obj.avd"));
    // A command that has synonyms but no action file is an error from CheckActionFilesPresent, so
    // it gets no note here.
    if (word.empty() || file == nullptr) {
      continue;
    }
    std::vector<std::string> unanswered;
    for (std::size_t k = 0; k < objectCount; ++k) {
      int object = static_cast<int>(k) + 1;
      std::string name = NameOf(story.names.objects, story, "objekti.avd", object);
      if (!name.empty() && !PairWritten(*file, object)) {
        unanswered.push_back(name);
      }
    }
    // The missing no-object pair matters just for commands that the engine accepts without an
    // object.
    bool alone = engine::IsNoObjectCommand(command) && !PairWritten(*file, engine::kNoObjectPair);
    if (unanswered.empty() && !alone) {
      continue;
    }
    std::string list;
    for (const std::string& name : unanswered) {
      list += (list.empty() ? "" : ", ") + name;
    }
    std::string message = "no line answers " + word;
    if (!unanswered.empty()) {
      message += " with " + list;
    }
    if (alone) {
      // With LAMPA unanswered and no pair for the bare verb, UZMI gives "no line answers UZMI with
      // LAMPA, nor UZMI alone"; with the bare verb as the sole gap, "no line answers UZMI alone".
      message += unanswered.empty() ? " alone" : ", nor " + word + " alone";
    }
    message += ": the game says \"Tu nesto ne stima, zar ne?\"";
    if (!unanswered.empty()) {
      message += " (`on " + word + " *` answers every object no block names)";
    }
    // at() throws on an absent name, but the loop body runs only if ListLines found lines in
    // komande.avd.
    AddNote(findings, LineOrigin("komande.avd", story.files.at("komande.avd"), index),
            std::move(message));
  }
}

}  // namespace avd
