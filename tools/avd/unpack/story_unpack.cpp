// `avd unpack`: a folder of data files to a story source folder, then read back to tell what
// will not build back as it is.
#include "tools/avd/unpack/story_unpack.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "engine/game_state.h"
#include "session/pronunciation.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/story_data.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/source/story_source.h"
#include "tools/avd/source/story_source_reader.h"
#include "tools/avd/unpack/story_unpack_plan.h"
#include "tools/avd/unpack/story_unpack_text.h"

namespace avd {

// Turns a data folder into story source in one run over a shared UnpackPlan, then reads the result
// back and compares. UnpackStory sorts the files by role, edits or warns about what source text
// cannot hold, gathers references and names, writes the text files and lets CheckRebuild report
// further differences. The plan keeps a reference to the StoryData and pointers into its file map,
// so that object must outlive the plan and its map must keep its entries. Each warning records the
// file's name in plan.warned, which stops CheckRebuild from reporting that file again.
const std::string_view kUnpackUsage =
    "  avd unpack DATA SRC      the data files of the folder DATA to a story source folder SRC\n"
    "                           with generated names, which avd build turns back into them;\n"
    "                           warns about what will not build back byte for byte; DATA may\n"
    "                           be a story package (.vran), whose record, cover and\n"
    "                           descriptions go into SRC/story.txt\n";

namespace {

// Whether TEXT holds a control character, which Printable writes as '?'.
bool HoldsControl(const std::string& text) {
  return Printable(text) != text;
}

}  // namespace

// Only the printed name goes through Printable; the set keeps the real one, because CheckRebuild
// looks it up by the key of the file map. Nothing here suppresses a second warning, so one file
// can get several from the earlier steps.
void UnpackPlan::Warn(const std::string& file, const std::string& message) {
  err << ToolName() << ": warning: " << Printable(file) << ": " << message << "\n";
  warned.insert(file);
}

namespace {

// A file copied as it is, unless intro.txt cannot say its name (a line feed would split the
// copy line): the game never opens a file of such a name.
void AddCopy(UnpackPlan& plan, const std::string& name) {
  if (HoldsControl(name)) {
    plan.Warn(name, "its name holds a control character, which intro.txt cannot say; it is " +
                        std::string("left out"));
    return;
  }
  plan.copies.push_back(name);
}

// Whether izgovor.txt can say every line of the pronunciation list, each word once.
bool PronunciationsReadable(const DataFile& file) {
  std::set<std::string> words;
  // Each line must come back unchanged from parsing and writing. A spoken part that starts or ends
  // in a blank is refused, since it would run into the blanks around "=" in the source. The test
  // of entry comes first because the others dereference it.
  for (const DataLine& line : file.lines) {
    std::optional<session::Pronunciation> entry = session::ReadPronunciationLine(line.text);
    if (!entry || session::PronunciationLine(*entry) != line.text ||
        !words.insert(entry->written).second || IsBlank(entry->spoken.front()) ||
        IsBlank(entry->spoken.back())) {
      return false;
    }
  }
  // On false, Classify falls through to its last branch and the list is copied byte for byte
  // instead, so nothing in it is lost.
  return file.exact && !file.lines.empty();
}

// Gives each data file one role; the first branch that matches wins. Must run before
// ReplaceControlCharacters, which needs the finished list of copies.
void Classify(UnpackPlan& plan) {
  for (const auto& [name, origin] : plan.data.introFiles) {
    AddCopy(plan, name);
  }
  for (const auto& [name, file] : plan.data.files) {
    bool copied = false;
    if (int command = ActionFileCommand(name); command != 0) {
      plan.actionFiles[command] = &file;
    } else if (name == "1spec.avd" || name == "1room.avd" || name == "2room.avd" ||
               name == "3room.avd") {
      plan.scriptFiles[name] = &file;
    } else if (IsPassageFileName(name)) {
      // The two-character prefix, such as "03", is the key here and later names the source file
      // text/03.txt.
      plan.passageFiles[name.substr(0, 2)] = &file;
    } else if (name == session::kPronunciationFile && PronunciationsReadable(file)) {
      plan.pronunciations = &file;
    } else if (name != "komande.avd" && name != "objekti.avd" && name != "poeni.avd") {
      // The three names excluded here get no role and no copy: they are word and point lists that
      // later steps find by name in plan.data.files.
      AddCopy(plan, name);
      copied = true;
    }
    // Copies are exempt because their bytes do not pass through lines. The flag is also set when
    // AddCopy left the file out, which has then had its own warning.
    if (!file.exact && !copied) {
      plan.Warn(name, "its bytes are not what writing its lines gives (line ends, a byte 26, " +
                          std::string("a line over 255 bytes or bytes that stand for themselves)") +
                          "; the rebuilt file will differ");
    }
  }
}

// A line of a data file can hold a control character (a stored byte whose plain value would be
// below 32 reads back as itself), which no source line can hold: a line feed would split it.
// Each becomes '?' in the lines that are unpacked.
void ReplaceControlCharacters(StoryData& story, UnpackPlan& plan) {
  // Copied files keep their control characters, as their raw bytes are what gets written.
  std::set<std::string> copied(plan.copies.begin(), plan.copies.end());
  // This is the same object that plan.data refers to, so edits made here show through the plan's
  // const pointers, and the steps that follow see the cleaned text.
  for (auto& [name, file] : story.files) {
    if (copied.contains(name) || HoldsControl(name)) {
      continue;
    }
    int first = 0;
    int count = 0;
    unsigned char byte = 0;
    for (std::size_t i = 0; i < file.lines.size(); ++i) {
      std::string& text = file.lines[i].text;
      std::string shown = Printable(text);
      if (shown == text) {
        continue;
      }
      if (count++ == 0) {
        first = static_cast<int>(i) + 1;
        byte = static_cast<unsigned char>(
            *std::mismatch(text.begin(), text.end(), shown.begin()).first);
      }
      text = std::move(shown);
    }
    if (count != 0) {
      std::string more = count == 1 ? "" : " (and " + std::to_string(count - 1) + " more)";
      plan.Warn(name, "line " + std::to_string(first) + more +
                          " cannot be unpacked as it is: it holds a control character (byte " +
                          std::to_string(byte) + "), which a source line cannot hold; unpack " +
                          "writes '?' for each, so the rebuilt file will not be the same byte " +
                          "for byte");
    }
  }
}

// The game has 58 objects and searches 32767 commands: a list line after those would be a
// declaration that does not build.
void WarnAboutDroppedWords(UnpackPlan& plan) {
  struct List {
    const char* name;
    std::size_t most;
    std::string message;
  };
  const std::string objects = std::to_string(engine::kObjectCount);
  for (const List& list :
       {List{"objekti.avd", engine::kObjectCount,
             "objects after " + objects + " are dropped (the game has " + objects + "): line "},
        List{"komande.avd", engine::kLargestNumber,
             "commands after " + std::to_string(engine::kLargestNumber) +
                 " are dropped (the game never searches them): line "}}) {
    auto found = plan.data.files.find(list.name);
    if (found == plan.data.files.end()) {
      continue;
    }
    const std::vector<DataLine>& lines = found->second.lines;
    for (std::size_t i = list.most; i < lines.size(); ++i) {
      if (!lines[i].text.empty()) {
        plan.Warn(list.name, list.message + std::to_string(i + 1) +
                                 " and the lines after it are left empty, so the rebuilt file " +
                                 "will differ");
        break;
      }
    }
  }
}

// Gathers from the lines that ActionsSourceText and ScriptsSourceText later write as items. It
// must follow ReplaceControlCharacters, so that the references match the text that is written.
void CollectAll(UnpackPlan& plan) {
  for (const auto& [command, file] : plan.actionFiles) {
    for (const DataLine& line : file->lines) {
      CollectReferences(line.text, plan.references);
    }
  }
  for (const auto& [name, file] : plan.scriptFiles) {
    for (const DataLine& line : file->lines) {
      CollectReferences(line.text, plan.references);
    }
  }
}

// Warnings about what build will make although the data folder lacks it.
void WarnAboutMissingParts(UnpackPlan& plan) {
  auto commands = plan.data.files.find("komande.avd");
  // The test against end() stands before the use of the iterator, so a missing komande.avd means
  // no rounds at all.
  for (std::size_t i = 0; commands != plan.data.files.end() && i < commands->second.lines.size();
       ++i) {
    int command = static_cast<int>(i) + 1;
    if (!commands->second.lines[i].text.empty() && !plan.actionFiles.contains(command)) {
      // The file named here does not exist, yet recording it matters: CheckRebuild would otherwise
      // warn again that build will make one.
      plan.Warn(std::to_string(command) + "obj.avd",
                "there is none for command " + std::to_string(command) +
                    " of komande.avd; build will make one of empty lines");
    }
  }
  for (const auto& [command, file] : plan.actionFiles) {
    for (std::size_t i = engine::kActionFileLines; i < file->lines.size(); ++i) {
      if (!file->lines[i].text.empty()) {
        plan.Warn(std::to_string(command) + "obj.avd",
                  "line " + std::to_string(i + 1) + " lies beyond the 59 pairs the game reads; " +
                      "the rebuilt file has it empty");
        break;
      }
    }
  }
}

bool WriteSource(const std::string& src, const std::string& relative, const std::string& text,
                 std::ostream& err) {
  std::filesystem::path path = std::filesystem::path(src) / relative;
  std::error_code error;
  // The error is not examined: if the folder could not be made, the write below fails and reports
  // it.
  std::filesystem::create_directories(path.parent_path(), error);
  if (!WriteWholeFile(path.string(), text)) {
    err << ToolName() << ": cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

// Builds every text in memory before writing the first file, so a copy that cannot be read stops
// the run with no source file written.
bool WriteSources(UnpackPlan& plan, const std::string& data, const std::string& src) {
  std::vector<std::pair<std::string, std::string>> files = {
      {"story.txt", StorySourceText(plan)},
      {"actions.txt", ActionsSourceText(plan)},
      {"scripts.txt", ScriptsSourceText(plan)},
      {"intro.txt", IntroSourceText(plan)}};
  for (const auto& [prefix, file] : plan.passageFiles) {
    files.push_back(
        {"text/" + prefix + ".txt", PassageFileSource(*file, prefix, plan.names.passages)});
  }
  // Null when there was no list or when it could not be said exactly, in which case it is among
  // the copies.
  if (plan.pronunciations != nullptr) {
    std::string text = "# How speech says the story's words: as written = as said.\n";
    for (const DataLine& line : plan.pronunciations->lines) {
      const session::Pronunciation entry = *session::ReadPronunciationLine(line.text);
      text += entry.written + " = " + entry.spoken + "\n";
    }
    files.push_back({"izgovor.txt", text});
  }
  for (const std::string& name : plan.copies) {
    std::string bytes;
    if (!ReadWholeFile((std::filesystem::path(data) / name).string(), bytes)) {
      plan.err << ToolName() << ": cannot read " << (std::filesystem::path(data) / name).string()
               << "\n";
      return false;
    }
    // The path must be the one IntroSourceText puts in the copy line for the same name.
    files.push_back({"intro/" + name, bytes});
  }
  for (const auto& [relative, text] : files) {
    if (!WriteSource(src, relative, text, plan.err)) {
      return false;
    }
  }
  return true;
}

// Where LINES and the rebuilt lines first differ, for the warning.
std::string FirstDifference(const std::vector<DataLine>& lines,
                            const std::vector<DataLine>& rebuilt) {
  for (std::size_t i = 0; i < std::max(lines.size(), rebuilt.size()); ++i) {
    if (i >= lines.size() || i >= rebuilt.size() || lines[i].text != rebuilt[i].text) {
      return "line " + std::to_string(i + 1);
    }
  }
  return "its line ends";
}

// Reads the written source back and warns about every data file it does not give back.
bool CheckRebuild(UnpackPlan& plan, const std::string& src) {
  StorySource rebuilt;
  std::ostringstream errors;
  // The reader's messages go to a buffer and are shown only if it fails.
  if (!ReadStorySource(src, rebuilt, errors)) {
    plan.err << errors.str() << ToolName() << ": the unpacked story in " << src
             << " does not build (a fault of avd unpack)\n";
    return false;
  }
  for (const auto& [name, file] : plan.data.files) {
    // Intro files come back in their own map, so looking for them among the data files would
    // report them as missing.
    if (plan.warned.contains(name) || rebuilt.data.introFiles.contains(name)) {
      continue;
    }
    auto found = rebuilt.data.files.find(name);
    if (found == rebuilt.data.files.end()) {
      plan.Warn(name, "build will not make it");
    } else if (found->second.lines.size() != file.lines.size() ||
               StoredDataFile(found->second.lines) != StoredDataFile(file.lines)) {
      plan.Warn(name, "the rebuilt file will differ from " +
                          FirstDifference(file.lines, found->second.lines) + " on");
    }
  }
  // The opposite direction: files that build makes although the data folder has none.
  for (const auto& [name, file] : rebuilt.data.files) {
    if (!plan.data.files.contains(name) && !plan.warned.contains(name)) {
      plan.Warn(name, "there is none; build will make one");
    }
  }
  return true;
}

// Takes back what an unpack that failed wrote into SRC, which was missing or empty before, so
// that SRC is again as it was and a new unpack may write it.
void RemoveWritten(const std::string& src, bool existed) {
  std::error_code error;
  if (!existed) {
    std::filesystem::remove_all(src, error);
    return;
  }
  // The paths are collected first, because deleting entries during the iteration could disturb it.
  // The folder itself stays, as it was there before.
  std::vector<std::filesystem::path> written;
  for (const auto& entry : std::filesystem::directory_iterator(src, error)) {
    written.push_back(entry.path());
  }
  for (const std::filesystem::path& path : written) {
    std::filesystem::remove_all(path, error);
  }
}

}  // namespace

int UnpackStory(const std::string& data, const std::string& src, std::ostream& err) {
  std::error_code error;
  bool existed = std::filesystem::exists(src, error);
  if (existed && !std::filesystem::is_directory(src, error)) {
    err << ToolName() << ": " << src << " is not a folder; unpack writes a new story folder\n";
    return 1;
  }
  // An empty folder is required because RemoveWritten deletes everything in it after a failure.
  // is_empty gives false on an error, so a folder that cannot be examined is refused too.
  if (existed && !std::filesystem::is_empty(src, error)) {
    err << ToolName() << ": " << src << " is not empty; unpack writes a new story folder\n";
    return 1;
  }
  StoryData story;
  if (!ReadStoryDataFolder(data, story, err)) {
    return 1;
  }
  UnpackPlan plan(story, err);
  Classify(plan);
  ReplaceControlCharacters(story, plan);
  WarnAboutDroppedWords(plan);
  CollectAll(plan);
  MakeNames(plan);
  PlanLineCounts(plan);
  WarnAboutMissingParts(plan);
  std::filesystem::create_directories(src, error);
  // The error code decides, not the return value, which is false for a folder that already exists.
  if (error) {
    err << ToolName() << ": cannot make " << src << ": " << error.message() << "\n";
    return 1;
  }
  // The check runs only on a completely written source; if either step fails, the partial result
  // is removed.
  if (!WriteSources(plan, data, src) || !CheckRebuild(plan, src)) {
    RemoveWritten(src, existed);
    err << ToolName() << ": what was written into " << src << " is removed again\n";
    return 1;
  }
  return 0;
}

}  // namespace avd
