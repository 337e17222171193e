// The files of a story folder: named by paths that stay inside it and read only when they are
// regular files, so that a story never packs a file from elsewhere nor waits on a FIFO.
#pragma once

#include <optional>
#include <string>

namespace avd {

// Why RELATIVE cannot be read as a file of the story folder SRC ("there is no file X in the
// story folder", "X leads out of the story folder", "X is not a regular file"); nothing when it
// can.
std::optional<std::string> StoryFileMistake(const std::string& src, const std::string& relative);

// What came of reading a file of a story folder.
enum class StoryFileRead {
  kRead,
  kMissing,  // not there, or a link to nothing
  kRefused,  // leading out of the folder, or not a regular file
  kFailed,   // there, but it could not be read
};

// Reads the file RELATIVE of SRC whole; the mistake when it was not read. Throws InputTooLarge
// past the limit of one file.
StoryFileRead ReadStoryFile(const std::string& src, const std::string& relative,
                            std::string& contents, std::string& mistake);

}  // namespace avd
