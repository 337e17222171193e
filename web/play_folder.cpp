// Filling and refreshing the page's play folders from the story the page brings.
#include "web/play_folder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "install/settings_file.h"
#include "session/story_fingerprint.h"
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

}  // namespace

std::string StoryFingerprint(const fs::path& storyDir) {
  return session::StoryFingerprint(storyDir.string());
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
