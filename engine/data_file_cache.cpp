// The kept lines of the data files: one entry a name, replaced when the file changes.
#include "engine/data_file_cache.h"

#include <string>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

// Maps each file name to its lines and their stamp for the whole run; a lookup shares the lines
// while the caller's stamp matches the stored one.
struct KeptFile {
  ui::FileStamp stamp;
  std::shared_ptr<const DataFileLines> lines;
};

std::unordered_map<std::string, KeptFile>& Kept() {
  static std::unordered_map<std::string, KeptFile> kept;
  return kept;
}

}  // namespace

std::shared_ptr<const DataFileLines> KeptDataFile(std::string_view name,
                                                  const ui::FileStamp& stamp) {
  const auto found = Kept().find(std::string(name));
  if (found == Kept().end() || !(found->second.stamp == stamp)) {
    return nullptr;
  }
  return found->second.lines;
}

bool KeepDataFile(std::string_view name, const ui::FileStamp& stamp,
                  std::shared_ptr<const DataFileLines> lines) {
  // A refused store also drops the older entry, so later lookups give null; readers already
  // holding its lines keep them alive through their shared pointer.
  if (!stamp.regular || !stamp.settled) {
    Kept().erase(std::string(name));
    return false;
  }
  Kept()[std::string(name)] = KeptFile{stamp, std::move(lines)};
  return true;
}

}  // namespace engine
