// A whole game played headless by avd run: the input is a keys file (its head) and files that
// replace those of a small story (its sections: data files as plain lines, the intro's files,
// the settings and a position as raw bytes). The run is bounded by the keys: every turn takes
// at least one, and the run ends when they are used up.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_sections.h"
#include "tests/fuzz/fuzz_story.h"
#include "tools/avd/core/config_tool.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/scramble_tool.h"
#include "tools/avd/intro/picture_tool.h"
#include "tools/avd/intro/signature_tool.h"
#include "tools/avd/run/run_tool.h"

namespace {

namespace fs = std::filesystem;

// The longest wait a keys file may ask for here: longer ones only make a run slow.
constexpr std::uint64_t kLongestWaitMillis = 20'000;

struct Folders {
  fs::path base;  // the mini story as built
  fs::path work;  // the folder each run plays in
  fs::path keys;  // the keys file, outside the story's folder
};

// Builds the mini fixture story once from its plain source (as the tests' build does).
void BuildBase(const fs::path& base) {
  fs::create_directories(base);
  const fs::path source = fs::path(VRAN_FIXTURES_DIR) / "mini";
  std::ostringstream ignored;
  std::vector<std::string> pictures = {base.string()};
  for (const auto& entry : fs::directory_iterator(source)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() == ".txt") {
      avd::ScrambleFile(entry.path().string(), (base / entry.path().stem()).string() + ".avd",
                        ignored);
    } else if (name == "config.cfg") {
      avd::ConfigFile(entry.path().string(), (base / "config.avd").string(), ignored);
    } else if (name.starts_with("pic-")) {
      pictures.push_back(entry.path().string());
    }
  }
  std::sort(pictures.begin() + 1, pictures.end());
  if (avd::PicturesCommand(pictures, ignored) != 0 ||
      avd::SignatureCommand({"Vran tim", (base / "potpis.avd").string()}, ignored) != 0) {
    std::abort();
  }
}

const Folders& Prepare() {
  static const Folders folders = [] {
    const fs::path scratch = fuzzing::ScratchFolder("game");
    Folders made{scratch / "base", scratch / "work", scratch / "play.keys"};
    BuildBase(made.base);
    return made;
  }();
  return folders;
}

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The story's text files: the word lists, the points, the scripts, action and passage files.
bool IsTextDataFile(std::string_view name) {
  static const std::set<std::string_view> kFixed = {"komande.avd", "objekti.avd", "poeni.avd",
                                                    "1spec.avd",   "1room.avd",   "2room.avd",
                                                    "3room.avd"};
  if (kFixed.contains(name)) {
    return true;
  }
  for (std::string_view suffix : {std::string_view("obj.avd"), std::string_view("txt.avd")}) {
    if (name.ends_with(suffix) && name.size() <= suffix.size() + 2 &&
        IsDigits(name.substr(0, name.size() - suffix.size()))) {
      return true;
    }
  }
  return false;
}

bool IsRawFile(std::string_view name) {
  return name == "potpis.avd" || name == "pic1.avd" || name == "pic1herc.avd" ||
         name == "config.avd" || name == "POZ";
}

// Typed names never leave the story's folder: a "/" is kept only where it begins a line (the
// raw-action command), and the word lists that Tab completes from hold none.
std::string WithoutPaths(std::string text, bool lineStartsAllowed) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool lineStart = i == 0 || text[i - 1] == '\n';
    if (text[i] == '/' && !(lineStartsAllowed && lineStart)) {
      text[i] = '-';
    }
  }
  return text;
}

// Keys files that would write pictures where they like, or wait for hours, are not played.
bool Playable(std::string_view keys) {
  if (keys.find("{Shot") != std::string_view::npos) {
    return false;
  }
  for (std::size_t at = keys.find("{Wait "); at != std::string_view::npos;
       at = keys.find("{Wait ", at + 1)) {
    const std::string_view rest = keys.substr(at + 6, 7);
    const std::size_t digits = rest.find_first_not_of("0123456789");
    const std::string_view number = rest.substr(0, digits);
    if (number.size() > 6 ||
        (IsDigits(number) && std::stoull(std::string(number)) > kLongestWaitMillis)) {
      return false;
    }
  }
  return true;
}

void ReplaceFiles(const fs::path& work, const std::vector<fuzzing::Section>& sections) {
  for (const fuzzing::Section& section : sections) {
    const fs::path path = work / section.name;
    if (IsTextDataFile(section.name)) {
      const bool wordList = section.name == "komande.avd" || section.name == "objekti.avd";
      std::string plain = wordList ? WithoutPaths(section.bytes, false) : section.bytes;
      fuzzing::WriteRaw(path.string(), fuzzing::ScrambledLines(plain, ' '));
    } else if (IsRawFile(section.name)) {
      fuzzing::WriteRaw(path.string(), section.bytes);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Folders& folders = Prepare();
  if (size == 0) {
    return 0;
  }
  // The first byte chooses the adapter and the seed; the rest is the keys and the files.
  const std::uint8_t choice = data[0];
  const fuzzing::SectionedInput input =
      fuzzing::SplitSections(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  if (!Playable(input.head)) {
    return 0;
  }
  std::error_code error;
  fs::remove_all(folders.work, error);
  fs::copy(folders.base, folders.work, fs::copy_options::recursive, error);
  ReplaceFiles(folders.work, input.sections);
  fuzzing::WriteRaw(folders.keys.string(), WithoutPaths(input.head, true));

  avd::RunOptions options;
  options.dir = folders.work.string();
  options.keysFile = folders.keys.string();
  constexpr ui::Adapter kAdapters[] = {ui::Adapter::kVga, ui::Adapter::kHercules,
                                       ui::Adapter::kEgaMono, ui::Adapter::kVga};
  options.adapter = kAdapters[choice & 3];
  options.seed = choice >> 2;
  options.tones = (choice & 0x80) != 0;
  std::ostringstream out;
  std::ostringstream err;
  try {
    avd::RunStory(options, out, err);
  } catch (const avd::InputTooLarge&) {
  }
  return 0;
}
