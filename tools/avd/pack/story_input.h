// A story named on avd's command line that may be a story package: a .vran file is unpacked
// into a temporary folder, which stands in for it as a folder of data files.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "package/story_package.h"
#include "tools/avd/core/temporary_folder.h"

namespace avd {

// True when PATH is a file (not a folder) named *.vran or starting as a story package does.
bool IsPackagePath(const std::string& path);

struct OpenedStory {
  std::string dir;                                // the folder to read the story from
  std::optional<TemporaryFolder> unpacked;        // holds a package's files while they are needed
  std::optional<package::StoryPackage> contents;  // the package as it was read, when it is one
};

// Opens the story PATH: a folder stands for itself; a package is read and its files (data
// files, story.iFiction, cover and descriptions) unpacked into a temporary folder, and what it
// holds kept in STORY.contents. False with "avd: PATH: ENTRY: WHAT" written to ERR when the
// package is refused.
bool OpenStory(const std::string& path, OpenedStory& story, std::ostream& err);

// Warns on ERR that each entry of IGNORED, the names of the package or folder SHOWN that no
// package has a use for, is left out.
void WarnLeftOut(const std::string& shown, const std::vector<std::string>& ignored,
                 std::ostream& err);

// Gives an unpacked package the settings avd plays with (a package never brings the player's);
// false with the error written to ERR.
bool GiveAuthorSettings(const OpenedStory& story, std::ostream& err);

}  // namespace avd
