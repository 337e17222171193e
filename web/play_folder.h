// The play folders of the web page: the story's data files copied into the browser's storage,
// kept there with the player's settings and positions, and refreshed when the page brings
// other data files.
#pragma once

#include <filesystem>
#include <string>

namespace web {

// A fingerprint of the story's files: their names and contents (the one a recording keeps).
std::string StoryFingerprint(const std::filesystem::path& storyDir);

// Copies the story's files (never a "config.avd": the settings are the player's) into the play
// folder, made if missing, when `stampFile` does not hold the story's fingerprint, and then
// writes it there. Other files of the play folder stay. True when it copied.
bool RefreshPlayFolder(const std::filesystem::path& storyDir, const std::filesystem::path& playDir,
                       const std::filesystem::path& stampFile);

// Copies the player's "config.avd" from one play folder into another that has none; true when
// the other has settings afterwards.
bool CopySettingsIfMissing(const std::filesystem::path& fromDir,
                           const std::filesystem::path& toDir);

}  // namespace web
