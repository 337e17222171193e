// `avd pack`: the story built into a temporary folder with its record, cover and descriptions
// beside its data files, or a data folder as it is, read as a package and written as one.
#include "tools/avd/pack/pack_tool.h"

#include <filesystem>

#include "package/package_folder.h"
#include "package/package_rules.h"
#include "package/package_zip.h"
#include "package/story_package.h"
#include "play/story_files.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/temporary_folder.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/pack/story_input.h"
#include "tools/avd/source/story_build.h"
#include "tools/avd/source/story_source.h"

namespace avd {

const std::string_view kPackUsage =
    "  avd pack [--stored] SRC|DATA OUT.vran\n"
    "                           the story package OUT.vran (a zip: mimetype, story.iFiction,\n"
    "                           the cover, the descriptions, the data files) of the story\n"
    "                           folder SRC, built first, with the ifid, record, cover and\n"
    "                           descriptions its story.txt declares; or of the folder of data\n"
    "                           files DATA with its story.iFiction. --stored: every entry as\n"
    "                           it is, not deflated, for a server that compresses what it\n"
    "                           sends\n";

namespace {

namespace fs = std::filesystem;

constexpr const char* kStoryFile = "story.txt";

// The cover's bytes from the story folder, never from outside it; false with the error
// written to ERR.
bool ReadCover(const std::string& src, const PackagePlan& plan, std::string& bytes,
               std::ostream& err) {
  if (std::string mistake = CoverMistake(src, plan, bytes); !mistake.empty()) {
    err << Place(plan.coverOrigin) << ": error: " << mistake << "\n";
    return false;
  }
  return true;
}

// Writes the record, the cover and the descriptions the source declares into DATA, beside the
// data files built there.
bool AddPackageFiles(const std::string& src, const PackagePlan& plan, const fs::path& data,
                     std::ostream& err) {
  std::string cover;
  if (!plan.cover.empty() && !ReadCover(src, plan, cover, err)) {
    return false;
  }
  std::map<std::string, std::string> files;
  if (!cover.empty()) {
    files[std::string(package::kCoverEntry)] = cover;
  }
  for (const auto& [entry, lines] : plan.descriptions) {
    std::string& text = files[entry];
    for (const std::string& line : lines) {
      text += line + "\n";
    }
  }
  package::StoryPackage contents = package::MakeStoryPackage(plan.metadata, std::move(files));
  // The folder holds the record beside the other files, as a folder of a package's files does.
  contents.files[std::string(play::kStoryRecordName)] = std::move(contents.record);
  for (const auto& [name, bytes] : contents.files) {
    if (!WriteWholeFile((data / name).string(), bytes)) {
      err << ToolName() << ": cannot write " << (data / name).string() << "\n";
      return false;
    }
  }
  return true;
}

// Builds the story SRC into DATA with its package's files; false after an error.
bool BuildForPackage(const std::string& src, const fs::path& data, std::ostream& err) {
  StorySource source;
  if (!ReadStorySource(src, source, err)) {
    return false;
  }
  const PackagePlan& plan = source.packagePlan;
  if (plan.metadata.ifid.empty()) {
    err << kStoryFile << ": error: a package needs the story's IFID: declare it in story.txt, "
        << "for example ifid " << package::NewIfid() << " (made just now), and keep it for "
        << "every version of the story\n";
    return false;
  }
  return BuildStory(source, src, data.string(), err) == 0 && AddPackageFiles(src, plan, data, err);
}

}  // namespace

int PackCommand(const std::vector<std::string>& arguments, std::ostream& err) {
  std::vector<std::string> named = arguments;
  const bool stored = !named.empty() && named.front() == "--stored";
  if (stored) {
    named.erase(named.begin());
  }
  if (named.size() != 2 || named[0].starts_with("-") || named[1].starts_with("-")) {
    err << ToolName() << ": pack takes a story folder or a folder of data files, and OUT.vran\n"
        << kPackUsage;
    return 2;
  }
  return PackStory(named[0], named[1], stored, err) ? 0 : 1;
}

bool PackStory(const std::string& story, const std::string& out, bool stored, std::ostream& err) {
  std::error_code error;
  if (!fs::is_directory(story, error)) {
    err << ToolName() << ": " << story
        << " is not a folder: pack takes a story folder or a folder of "
        << "data files\n";
    return false;
  }
  std::string dir = story;
  TemporaryFolder built("pack");
  if (!MadeAndWatched(built, err)) {
    return false;
  }
  if (!IsStorySourceFolder(story) && !fs::exists(fs::path(story) / play::kStoryRecordName, error)) {
    err << ToolName() << ": " << story
        << " has no story.iFiction, which names the story in a package: "
        << "pack the story's source folder, whose story.txt declares its ifid (avd unpack " << story
        << " SRC writes one)\n";
    return false;
  }
  if (IsStorySourceFolder(story)) {
    dir = built.Path().string();
    if (!BuildForPackage(story, built.Path(), err)) {
      return false;
    }
  }
  package::StoryPackage contents;
  std::vector<std::string> ignored;
  std::string problem;
  if (!package::ReadStoryFolder(dir, contents, ignored, problem)) {
    err << ToolName() << ": " << story << ": " << problem << "\n";
    return false;
  }
  WarnLeftOut(story, ignored, err);
  if (!package::WriteStoryPackage(contents, out, problem, stored)) {
    err << ToolName() << ": " << out << ": " << problem << "\n";
    return false;
  }
  return true;
}

}  // namespace avd
