// `avd build`: the data files of a story's source, scrambled, then its intro files.
#include "tools/avd/source/story_build.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "tools/avd/core/child_program.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/story_files.h"
#include "tools/avd/core/temporary_folder.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/intro/picture_tool.h"

namespace avd {

const std::string_view kBuildUsage =
    "  avd build SRC OUT        the story in the source folder SRC (story.txt, actions*.txt,\n"
    "                           scripts.txt, text/NN*.txt, intro.txt) to the data files and\n"
    "                           intro files of OUT; mistakes are FILE:LINE: error: MESSAGE\n";

namespace {

std::string PathIn(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

bool WriteDataFiles(const StoryData& data, const std::string& out, std::ostream& err) {
  for (const auto& [name, file] : data.files) {
    if (!WriteWholeFile(PathIn(out, name), StoredDataFile(file.lines))) {
      err << ToolName() << ": cannot write " << PathIn(out, name) << "\n";
      return false;
    }
  }
  return true;
}

// Runs rsvg-convert on SVG into PNG (the image at the SVG's own size), without a shell.
bool RenderSvg(const std::string& svg, const std::string& png, std::ostream& err) {
  int status = RunChildProgram({"rsvg-convert", "-o", png, svg});
  if (status == kProgramNotForked) {
    err << ToolName() << ": cannot start rsvg-convert\n";
    return false;
  }
  if (status == kProgramLost) {
    err << ToolName() << ": lost rsvg-convert\n";
    return false;
  }
  if (status == kProgramNotStarted) {
    err << ToolName() << ": " << svg
        << ": an SVG picture needs rsvg-convert, which is not installed "
        << "(Debian: apt-get install librsvg2-bin), or give a PNG\n";
    return false;
  }
  if (status != 0) {
    err << ToolName() << ": rsvg-convert could not render " << svg << "\n";
    return false;
  }
  return true;
}

bool MakePictures(const std::string& src, const IntroPlan& intro, const std::string& out,
                  std::ostream& err) {
  // The rendered pictures go into a folder of their own, removed when done.
  TemporaryFolder scratch("build");
  std::vector<std::string> arguments = {out};
  for (std::size_t i = 0; i < intro.pictures.size(); ++i) {
    std::string image = PathIn(src, intro.pictures[i]);
    if (image.ends_with(".svg")) {
      if (!scratch.Made()) {
        err << ToolName() << ": cannot make a temporary folder for the pictures\n";
        return false;
      }
      std::string png = PathIn(scratch.Path().string(), "pic-" + std::to_string(i + 1) + ".png");
      if (!RenderSvg(image, png, err)) {
        return false;
      }
      image = png;
    }
    arguments.push_back(image);
  }
  return PicturesCommand(arguments, err) == 0;
}

bool MakeIntro(const std::string& src, const IntroPlan& intro, const std::string& out,
               std::ostream& err) {
  // The signature was laid out when the source was read.
  if (!intro.signatureArguments.empty() &&
      !WriteWholeFile(PathIn(out, "potpis.avd"), intro.signatureBytes)) {
    err << ToolName() << ": cannot write " << PathIn(out, "potpis.avd") << "\n";
    return false;
  }
  if (!intro.pictures.empty() && !MakePictures(src, intro, out, err)) {
    return false;
  }
  for (const std::string& copy : intro.copies) {
    std::string bytes;
    std::string mistake;
    std::string target = PathIn(out, std::filesystem::path(copy).filename().string());
    if (ReadStoryFile(src, copy, bytes, mistake) != StoryFileRead::kRead) {
      err << ToolName() << ": " << mistake << "\n";
      return false;
    }
    if (!WriteWholeFile(target, bytes)) {
      err << ToolName() << ": cannot write " << target << "\n";
      return false;
    }
  }
  return true;
}

// What stands in the way of a built file's place in OUT: a folder (or a link to one) of its
// name cannot be renamed over.
std::optional<std::string> PlaceTaken(const std::string& target) {
  std::error_code error;
  if (std::filesystem::is_directory(std::filesystem::symlink_status(target, error))) {
    return ToolName() + ": cannot write " + target + ": a folder is in its place";
  }
  return std::nullopt;
}

// One built file moved into OUT: where it was made and went, and where the file it replaced
// was put aside.
struct MovedFile {
  std::string built;
  std::string target;
  std::optional<std::string> previous;
};

// Puts OUT back as it was: each moved file back where it was built, each replaced one back in
// its place, the last first.
void MoveBack(const std::vector<MovedFile>& moved) {
  for (auto file = moved.rbegin(); file != moved.rend(); ++file) {
    std::rename(file->target.c_str(), file->built.c_str());
    if (file->previous) {
      std::rename(file->previous->c_str(), file->target.c_str());
    }
  }
}

// Moves the built files into an existing OUT, each by a rename over its older self, the older
// one first put aside in PREVIOUS; when one cannot be moved, the ones before are moved back, so
// that OUT holds the old build or the new one, never a mixture.
bool MoveFilesInto(const std::vector<std::string>& names, const std::filesystem::path& staging,
                   const std::filesystem::path& previous, const std::string& out,
                   std::ostream& err) {
  std::vector<MovedFile> moved;
  for (const std::string& name : names) {
    MovedFile file{(staging / name).string(), PathIn(out, name), std::nullopt};
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(file.target, error))) {
      file.previous = (previous / name).string();
      if (std::rename(file.target.c_str(), file.previous->c_str()) != 0) {
        err << ToolName() << ": cannot write " << file.target << "\n";
        MoveBack(moved);
        return false;
      }
    }
    if (std::rename(file.built.c_str(), file.target.c_str()) != 0) {
      err << ToolName() << ": cannot write " << file.target << "\n";
      if (file.previous) {
        std::rename(file.previous->c_str(), file.target.c_str());
      }
      MoveBack(moved);
      return false;
    }
    moved.push_back(file);
  }
  return true;
}

// Puts the complete build in OUT's place: a missing OUT becomes the staging folder itself; into
// an existing one each file is renamed over its older self, and the other files of OUT (the
// settings, saved positions) stay. Every place is looked at before the first file moves.
bool MoveIntoPlace(TemporaryFolder& staging, const std::string& out, std::ostream& err) {
  std::error_code error;
  if (!std::filesystem::exists(out, error)) {
    // The folder as a plain mkdir would have made it, not mkdtemp's private one.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    std::filesystem::permissions(staging.Path(), static_cast<std::filesystem::perms>(0777 & ~mask),
                                 error);
    if (std::rename(staging.Path().c_str(), out.c_str()) == 0) {
      staging.Release();
      return true;
    }
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(staging.Path(), error)) {
    names.push_back(entry.path().filename().string());
  }
  if (error) {
    err << ToolName() << ": cannot write " << out << ": " << error.message() << "\n";
    return false;
  }
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (std::optional<std::string> taken = PlaceTaken(PathIn(out, name))) {
      err << *taken << "\n";
      return false;
    }
  }
  // The older files are put aside inside the staging folder, which goes with them at the end.
  TemporaryFolder previous(staging.Path(), ".previous-XXXXXX");
  if (!previous.Made()) {
    err << ToolName() << ": cannot make a folder in " << staging.Path().string() << "\n";
    return false;
  }
  return MoveFilesInto(names, staging.Path(), previous.Path(), out, err);
}

}  // namespace

int BuildStory(const std::string& src, const std::string& out, std::ostream& err) {
  StorySource story;
  if (!ReadStorySource(src, story, err)) {
    return 1;
  }
  return BuildStory(story, src, out, err);
}

int BuildStory(const StorySource& story, const std::string& src, const std::string& out,
               std::ostream& err) {
  std::error_code error;
  const std::filesystem::path outPath = std::filesystem::absolute(out, error);
  if (!error) {
    std::filesystem::create_directories(outPath.parent_path(), error);
  }
  if (!error && std::filesystem::exists(outPath, error) &&
      !std::filesystem::is_directory(outPath, error)) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) {
    err << ToolName() << ": cannot make " << out << ": " << error.message() << "\n";
    return 1;
  }
  // Everything is made first, so that a mistake found on the way leaves OUT as it was: in a
  // folder beside OUT, on the same disk, so that its files are moved into place by renames.
  TemporaryFolder staging(outPath.parent_path(), ".avd-build-XXXXXX");
  if (!staging.Made()) {
    err << ToolName() << ": cannot make a folder beside " << out << "\n";
    return 1;
  }
  const std::string staged = staging.Path().string();
  if (!WriteDataFiles(story.data, staged, err) || !MakeIntro(src, story.intro, staged, err) ||
      !MoveIntoPlace(staging, out, err)) {
    return 1;
  }
  return 0;
}

}  // namespace avd
