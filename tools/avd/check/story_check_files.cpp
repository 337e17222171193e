// The story's files as a whole: the ones the game stops without, the ones it never opens, and
// lines longer than the game reads.
#include <algorithm>

#include "engine/text.h"
#include "play/story_files.h"
#include "session/pronunciation.h"
#include "tools/avd/check/story_check_rules.h"

namespace avd {

namespace {

// A file the game opens whatever the story is, what it holds and where a story folder says it.
struct RequiredFile {
  std::string_view name;
  std::string_view holds;
  std::string_view sourceFile;
};

constexpr RequiredFile kRequiredFiles[] = {
    {"komande.avd", "the command list", "story.txt"},
    {"objekti.avd", "the object list", "story.txt"},
    {"poeni.avd", "the points", "story.txt"},
    {"1spec.avd", "the every-turn script", "scripts.txt"},
    {"1room.avd", "room script 1", "scripts.txt"},
    {"2room.avd", "room script 2", "scripts.txt"},
    {"3room.avd", "room script 3", "scripts.txt"},
};

constexpr RequiredFile kRequiredIntroFiles[] = {
    {"potpis.avd", "the intro's signature", "intro.txt"},
    {"pic1.avd", "the intro's pictures", "intro.txt"},
    {"pic1herc.avd", "the intro's pictures for Hercules", "intro.txt"},
};

// These are the files a story package must hold, in the package's order.
constexpr bool InStepWithPackages() {
  std::size_t i = 0;
  for (const RequiredFile& file : kRequiredFiles) {
    if (play::kEngineFiles[i++] != file.name) {
      return false;
    }
  }
  for (const RequiredFile& file : kRequiredIntroFiles) {
    if (play::kEngineFiles[i++] != file.name) {
      return false;
    }
  }
  return i == play::kEngineFiles.size();
}
static_assert(InStepWithPackages());

// A story read from its source says where its files were made; one read from data files
// names each file after itself.
bool ReadFromSource(const StoryData& story) {
  return std::any_of(story.files.begin(), story.files.end(), [](const auto& entry) {
    return !entry.second.origin.file.empty() && entry.second.origin.file != entry.first;
  });
}

// What the game says without the file: the story's data files are its own fatal error, the
// intro's files an unchecked failure of their open.
std::string MissingMessage(const RequiredFile& file, std::string_view gameSays) {
  return "no " + std::string(file.name) + " (" + std::string(file.holds) +
         "): the game stops with \"" + std::string(gameSays) + "\"";
}

constexpr std::string_view kMissingDataFile = "ERROR: File is missing.";
constexpr std::string_view kMissingIntroFile = "Runtime error 2 at 0007:0043.";

bool IsKnownFileName(std::string_view name) {
  for (const RequiredFile& file : kRequiredFiles) {
    if (file.name == name) {
      return true;
    }
  }
  // The pronunciation list is opened only by speech.
  return ActionFileCommand(name) != 0 || IsPassageFileName(name) ||
         kIntroFileNames.count(std::string(name)) != 0 || name == session::kPronunciationFile;
}

void CheckRequiredFiles(const StoryData& story, std::vector<Finding>& findings) {
  bool fromSource = ReadFromSource(story);
  for (const RequiredFile& file : kRequiredFiles) {
    if (!HasFile(story, std::string(file.name))) {
      std::string where(fromSource ? file.sourceFile : file.name);
      AddError(findings, {where, 0}, MissingMessage(file, kMissingDataFile));
    }
  }
  for (const RequiredFile& file : kRequiredIntroFiles) {
    if (!HasFile(story, std::string(file.name))) {
      std::string where(fromSource ? file.sourceFile : file.name);
      AddError(findings, {where, 0}, MissingMessage(file, kMissingIntroFile));
    }
  }
}

void CheckLineLengths(const std::string& name, const DataFile& file,
                      std::vector<Finding>& findings) {
  for (std::size_t index = 0; index < file.lines.size(); ++index) {
    std::size_t length = file.lines[index].text.size();
    if (length > engine::Text::kCapacity) {
      // What the game cuts off is lost: the last alternatives of an action line, the end
      // of a word list or a passage line.
      AddError(findings, LineOrigin(name, file, index),
               "line of " + std::to_string(length) + " characters: the game reads only the first " +
                   std::to_string(engine::Text::kCapacity));
    }
  }
}

// A stored byte whose plain value would be below 32 reads back as itself, so a line of a data
// file can hold a control character (a line feed, a tab) that no source line can say.
void CheckControlCharacters(const std::string& name, const DataFile& file,
                            std::vector<Finding>& findings) {
  constexpr unsigned char kFirstPlain = 32;
  for (std::size_t index = 0; index < file.lines.size(); ++index) {
    for (char c : file.lines[index].text) {
      auto byte = static_cast<unsigned char>(c);
      if (byte < kFirstPlain) {
        AddError(findings, LineOrigin(name, file, index),
                 "the line holds a control character (byte " + std::to_string(byte) +
                     "): the game does not show it as text, and no story source can hold it "
                     "(avd unpack writes '?' for it)");
        break;
      }
    }
  }
}

}  // namespace

void CheckFiles(const StoryData& story, std::vector<Finding>& findings) {
  CheckRequiredFiles(story, findings);
  // A story's source cannot give a control character: its reader has reported each already.
  bool fromSource = ReadFromSource(story);
  for (const auto& [name, file] : story.files) {
    if (!IsKnownFileName(name)) {
      AddWarning(findings, FileOrigin(name, file), "the game never opens " + name);
    }
    CheckLineLengths(name, file, findings);
    if (!fromSource) {
      CheckControlCharacters(name, file, findings);
    }
  }
}

}  // namespace avd
