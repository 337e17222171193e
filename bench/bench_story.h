// Play folders for the benchmarks: a copy of a built story with its settings, and a story at
// the format's limits written on the spot (never stored). Both return once their files have
// settled, as those of a story installed before the game starts have.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

// Copies the data files of a built story into `folder` and gives it the settings a player
// would choose: typed letters small, echo on, no sound.
void CopyStory(const std::filesystem::path& story, const std::filesystem::path& folder);

// The story at the format's limits, with the same settings: 32,767 commands (each with its
// action file), 58 objects, 61 flags with points, passages in files of 99 lines, and four
// scripts of 61 entries each.
// The command LimitsCommand() walks between rooms 1 and 2 and shows a passage from the end of
// its file, so every turn runs all four scripts and looks up the last command and object.
void WriteLimitsStory(const std::filesystem::path& folder);

// The limits story's last command with its last object: "glagol32767 stvar58".
std::string LimitsCommand();

}  // namespace bench
