// The lines of the story's plain data files, kept by name after they are read, for as long as
// the file on disk keeps its stamp (the same file, size and time of its last change).
#pragma once

#include <memory>
#include <string_view>

#include "engine/data_file.h"
#include "ui/files.h"

namespace engine {

// The lines kept for the name when they were read from a file of this stamp, else null.
std::shared_ptr<const DataFileLines> KeptDataFile(std::string_view name,
                                                  const ui::FileStamp& stamp);
// Keeps the lines read from a file of this stamp under the name, in place of any kept before;
// true when they are kept. Only a plain file that had settled when it was read is kept: a
// change made within the same tick of the system's file clock could go unseen.
bool KeepDataFile(std::string_view name, const ui::FileStamp& stamp,
                  std::shared_ptr<const DataFileLines> bytes);

}  // namespace engine
