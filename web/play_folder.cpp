// Filling and refreshing the page's play folders from the story the page brings.
#include "web/play_folder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "install/settings_file.h"
#include "ui/files.h"

namespace web {
namespace {

namespace fs = std::filesystem;

// Files are read and written through the file service, never by file streams or
// std::filesystem's copy_file (which the web build's library makes with streams): streams bring
// the standard library's locales, a third of the page's program.

// The file's bytes into `bytes`; false when it cannot be read.
bool ReadFile(const fs::path& path, std::string& bytes) {
  ui::InputFile file;
  if (ui::OpenForReading(path.string(), file) != 0) {
    return false;
  }
  bytes.assign(static_cast<std::size_t>(file.size), '\0');
  std::span<std::uint8_t> buffer(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
  return ui::ReadBytes(file, buffer) == 0;
}

// The file's bytes, or none when it cannot be read.
std::string ReadAll(const fs::path& path) {
  std::string bytes;
  return ReadFile(path, bytes) ? bytes : std::string();
}

// Puts a copy of the file's bytes in the place of `to`; true when done.
bool CopyFile(const fs::path& from, const fs::path& to) {
  std::string bytes;
  return ReadFile(from, bytes) && ui::ReplaceWholeFile(to.string(), bytes) == 0;
}

// The story's files in name order, the settings left out.
std::vector<fs::path> StoryFiles(const fs::path& storyDir) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const fs::directory_entry& entry : fs::directory_iterator(storyDir, error)) {
    if (entry.is_regular_file(error) && entry.path().filename() != install::kSettingsFileName) {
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
    if (!CopyFile(file, playDir / file.filename())) {
      return true;  // no stamp: the next visit tries again
    }
  }
  ui::ReplaceWholeFile(stampFile.string(), fingerprint);
  return true;
}

bool CopySettingsIfMissing(const fs::path& fromDir, const fs::path& toDir) {
  std::error_code error;
  if (fs::exists(toDir / install::kSettingsFileName, error)) {
    return true;
  }
  if (!fs::is_regular_file(fromDir / install::kSettingsFileName, error)) {
    return false;
  }
  return CopyFile(fromDir / install::kSettingsFileName, toDir / install::kSettingsFileName);
}

}  // namespace web
