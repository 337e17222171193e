// Paths named inside a folder, followed through their links as an open would follow them: where
// a path leads and what it names there, so that the files a story's source or tests name never
// reach outside their folder. The tools' service; the play folders' never follow a link
// (ui/folders.h), and the web page's program, which keeps std::filesystem out, has no use for it.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// Whether PATH (absolute, or relative to the current folder) lies inside FOLDER once every link
// of both is followed. The part of PATH that does not exist yet is taken as written, its ".."
// included. FOLDER itself lies inside.
bool LiesInside(std::string_view folder, std::string_view path);

// What a path given relative to a folder names.
enum class FolderLookup {
  kRegularFile,
  kMissing,
  kLeavesFolder,  // absolute, climbing out with "..", or through a link that leads out
  kNotRegular,    // a folder, a FIFO, a device: nothing to read as a file
};

// What RELATIVE names in FOLDER, links followed; RESOLVED gets the path it leads to when it is
// a regular file inside the folder. A link that leads nowhere names nothing.
FolderLookup LookInFolder(std::string_view folder, std::string_view relative,
                          std::string& resolved);

}  // namespace ui
