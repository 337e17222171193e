// Filling and refreshing the page's play folders from the story the page brings.
#include "web/play_folder.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

namespace web {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSettingsFileName = "config.avd";

std::string ReadAll(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file.flush());
}

// The story's files in name order, the settings left out.
std::vector<fs::path> StoryFiles(const fs::path& storyDir) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(storyDir, error)) {
    if (entry.is_regular_file(error) && entry.path().filename() != kSettingsFileName) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// FNV-1a over the bytes, 64 bits.
void Mix(std::uint64_t& hash, const std::string& bytes) {
  for (unsigned char byte : bytes) {
    hash = (hash ^ byte) * 0x100000001B3ULL;
  }
}

}  // namespace

std::string StoryFingerprint(const fs::path& storyDir) {
  std::uint64_t hash = 0xCBF29CE484222325ULL;
  std::size_t count = 0;
  for (const fs::path& file : StoryFiles(storyDir)) {
    const std::string name = file.filename().string();
    const std::string bytes = ReadAll(file);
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

bool RefreshPlayFolder(const fs::path& storyDir, const fs::path& playDir,
                       const fs::path& stampFile) {
  const std::string fingerprint = StoryFingerprint(storyDir);
  std::error_code error;
  if (fs::is_directory(playDir, error) && ReadAll(stampFile) == fingerprint) {
    return false;
  }
  fs::create_directories(playDir, error);
  for (const fs::path& file : StoryFiles(storyDir)) {
    fs::copy_file(file, playDir / file.filename(), fs::copy_options::overwrite_existing, error);
    if (error) {
      return true;  // no stamp: the next visit tries again
    }
  }
  WriteAll(stampFile, fingerprint);
  return true;
}

bool CopySettingsIfMissing(const fs::path& fromDir, const fs::path& toDir) {
  std::error_code error;
  if (fs::exists(toDir / kSettingsFileName, error)) {
    return true;
  }
  if (!fs::is_regular_file(fromDir / kSettingsFileName, error)) {
    return false;
  }
  fs::copy_file(fromDir / kSettingsFileName, toDir / kSettingsFileName, error);
  return !error;
}

}  // namespace web
