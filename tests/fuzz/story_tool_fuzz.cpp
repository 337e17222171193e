// The story tool's round trip on a source folder taken from the input (its sections: story.txt,
// actions*.txt, scripts.txt, text/NN.txt, intro.txt): check, build, check the data folder,
// unpack it and build again. An unpack that does not warn must rebuild to the same bytes.
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/fuzz/fuzz_sections.h"
#include "tests/fuzz/fuzz_story.h"
#include "tools/avd/check/story_check.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/source/story_build.h"
#include "tools/avd/unpack/story_unpack.h"

namespace {

namespace fs = std::filesystem;

const fs::path& Root() {
  static const fs::path root = fuzzing::ScratchFolder("avd");
  return root;
}

// The names a story folder's source may have; anything else in the input is left out, so that
// no file is written outside the folder and no picture or font is looked for elsewhere.
bool IsSourceName(std::string_view name) {
  if (name == "story.txt" || name == "scripts.txt" || name == "intro.txt") {
    return true;
  }
  if (name.starts_with("actions") && name.ends_with(".txt") && name.size() <= 20 &&
      name.find('/') == std::string_view::npos) {
    return true;
  }
  return name.size() == 11 && name.starts_with("text/") && name.ends_with(".txt") &&
         std::isdigit(static_cast<unsigned char>(name[5])) &&
         std::isdigit(static_cast<unsigned char>(name[6]));
}

// The data files and intro files of a folder (files of other kinds that a story copies into it
// are no data files, and avd unpack leaves them out).
std::map<std::string, std::string> FolderBytes(const fs::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().extension() != ".avd") {
      continue;
    }
    std::string bytes;
    avd::ReadWholeFile(entry.path().string(), bytes);
    files[entry.path().filename().string()] = bytes;
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& root = Root();
  const fs::path src = root / "src";
  const fs::path built = root / "built";
  const fs::path unpacked = root / "unpacked";
  const fs::path rebuilt = root / "rebuilt";
  std::error_code error;
  for (const fs::path& folder : {src, built, unpacked, rebuilt}) {
    fs::remove_all(folder, error);
  }
  fs::create_directories(src / "text");
  const fuzzing::SectionedInput input =
      fuzzing::SplitSections(std::string_view(reinterpret_cast<const char*>(data), size));
  for (const fuzzing::Section& section : input.sections) {
    if (IsSourceName(section.name)) {
      fuzzing::WriteRaw((src / section.name).string(), section.bytes);
    }
  }
  std::ostringstream ignored;
  avd::CheckStory(src.string(), ignored);
  if (avd::BuildStory(src.string(), built.string(), ignored) != 0) {
    return 0;
  }
  avd::CheckStory(built.string(), ignored);
  std::ostringstream unpackMessages;
  if (avd::UnpackStory(built.string(), unpacked.string(), unpackMessages) != 0) {
    return 0;
  }
  std::ostringstream rebuildMessages;
  const int rebuild = avd::BuildStory(unpacked.string(), rebuilt.string(), rebuildMessages);
  if (unpackMessages.str().find("warning") == std::string::npos &&
      (rebuild != 0 || FolderBytes(built) != FolderBytes(rebuilt))) {
    std::fprintf(stderr, "the unpacked story does not rebuild to the same bytes:\n%s%s",
                 unpackMessages.str().c_str(), rebuildMessages.str().c_str());
    std::abort();
  }
  return 0;
}
