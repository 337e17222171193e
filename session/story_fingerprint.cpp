// The story's fingerprint: FNV-1a over each story file's name, size and bytes.
#include "session/story_fingerprint.h"

#include <cstdint>

#include "play/fnv_hash.h"
#include "play/folder_path.h"
#include "play/story_files.h"
#include "ui/files.h"

namespace session {

std::vector<std::string> StoryFileNames(std::string_view folder) {
  std::vector<std::string> names;
  for (std::string& name : ui::FileNamesIn(folder)) {
    if (play::StoryDataFileName(name)) {
      names.push_back(std::move(name));
    }
  }
  return names;
}

std::string StoryFingerprint(std::string_view folder) {
  std::uint64_t hash = play::kFnvStart;
  std::size_t count = 0;
  for (const std::string& name : StoryFileNames(folder)) {
    std::string bytes;
    if (ui::ReadWholeFile(play::InFolder(folder, name), bytes) != 0) {
      bytes.clear();
    }
    // Lengths go in too, so that no two different sets of files run together alike.
    play::FnvMix(hash, name + '\0' + std::to_string(bytes.size()) + '\0');
    play::FnvMix(hash, bytes);
    ++count;
  }
  return std::to_string(count) + "-" + play::HexDigits(hash, 16);
}

}  // namespace session
