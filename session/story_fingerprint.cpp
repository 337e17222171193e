// The story's fingerprint: FNV-1a over each story file's name, size and bytes.
#include "session/story_fingerprint.h"

#include <cstdint>

#include "play/story_files.h"
#include "ui/files.h"

namespace session {
namespace {

// FNV-1a over the bytes, 64 bits.
void Mix(std::uint64_t& hash, std::string_view bytes) {
  for (unsigned char byte : bytes) {
    hash = (hash ^ byte) * 0x100000001B3ULL;
  }
}

std::string PathIn(std::string_view folder, const std::string& name) {
  return folder.empty() ? name : std::string(folder) + "/" + name;
}

}  // namespace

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
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  std::size_t count = 0;
  for (const std::string& name : StoryFileNames(folder)) {
    std::string bytes;
    if (ui::ReadWholeFile(PathIn(folder, name), bytes) != 0) {
      bytes.clear();
    }
    // Lengths go in too, so that no two different sets of files run together alike.
    Mix(hash, name + '\0' + std::to_string(bytes.size()) + '\0');
    Mix(hash, bytes);
    ++count;
  }
  char text[17];
  for (int i = 0; i < 16; ++i) {
    text[i] = "0123456789abcdef"[(hash >> (60 - 4 * i)) & 15];
  }
  return std::to_string(count) + "-" + std::string(text, 16);
}

}  // namespace session
