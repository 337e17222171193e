// `avd new`: the starter story's files written out into a new story folder.
#include "tools/avd/new/new_story.h"

#include <filesystem>

#include "package/story_metadata.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/new/starter_files.h"

namespace avd {

const std::string_view kNewUsage =
    "  avd new DIR              writes a small starter story into DIR (a missing or empty\n"
    "                           folder): three rooms, objects, a puzzle, a timed event, 108\n"
    "                           points, an ending and its walkthrough, each part commented\n";

namespace {

namespace fs = std::filesystem;

bool MissingOrEmpty(const fs::path& dir) {
  std::error_code error;
  // exists gives false both for a missing path and for one it could not look up; only the first
  // leaves error clear, so a path that cannot be examined counts as in the way.
  if (!fs::exists(dir, error)) {
    return !error;
  }
  // is_directory comes first because is_empty also holds for a file of zero bytes, which must be
  // refused.
  return fs::is_directory(dir, error) && fs::is_empty(dir, error);
}

// Takes back what a failed NewCommand wrote: the folder it made, or what it put into the empty
// one it was given.
void RemoveWritten(const fs::path& dir, bool made) {
  std::error_code error;
  if (made) {
    fs::remove_all(dir, error);
    return;
  }
  // The folder was empty when the command began, so what it holds now is taken for the command's
  // own output; the folder itself stays.
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, error)) {
    fs::remove_all(entry.path(), error);
  }
}

// The starter's story.txt with a fresh IFID in place of its own, so that no two stories
// begun with `avd new` share one.
std::string WithFreshIfid(std::string_view story) {
  constexpr std::string_view kDeclaration = "\nifid ";
  std::string text(story);
  std::size_t at = text.find(kDeclaration);
  if (at != std::string::npos) {
    std::string ifid = package::NewIfid();
    text.replace(at + kDeclaration.size(), ifid.size(), ifid);
  }
  return text;
}

}  // namespace

int NewCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 1 || arguments[0].starts_with("-")) {
    err << ToolName() << ": new takes the folder to write the story into\n"
        << WithToolName(kNewUsage);
    return 2;
  }
  fs::path dir = arguments[0];
  if (!MissingOrEmpty(dir)) {
    err << ToolName() << ": " << dir.string()
        << " is in the way: new writes into a missing or empty folder\n";
    return 1;
  }
  std::error_code missing;
  bool made = !fs::exists(dir, missing);
  for (const StarterFile& file : StarterFiles()) {
    fs::path path = dir / fs::path(std::string(file.path));
    std::error_code error;
    fs::create_directories(path.parent_path(), error);
    std::string bytes(reinterpret_cast<const char*>(file.bytes), file.size);
    if (file.path == "story.txt") {
      bytes = WithFreshIfid(bytes);
    }
    if (error || !WriteWholeFile(path.string(), bytes)) {
      err << ToolName() << ": cannot write " << path.string() << "\n";
      RemoveWritten(dir, made);
      return 1;
    }
  }
  std::string name = dir.string();
  out << "The starter story is in " << name << ". Next:\n"
      << "  " << ToolName() << " check " << name << "\n"
      << "  " << ToolName() << " test " << name << "\n"
      << "  " << ToolName() << " play " << name << "\n"
      << "  " << ToolName() << " build " << name << " OUT\n";
  return 0;
}

}  // namespace avd
