// `avd build`: the data files of a story's source, scrambled, then its intro files.
#include "tools/avd/source/story_build.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/avd/core/child_program.h"
#include "tools/avd/core/conversion.h"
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
    std::string target = PathIn(out, std::filesystem::path(copy).filename().string());
    if (!ReadWholeFile(PathIn(src, copy), bytes)) {
      err << ToolName() << ": cannot read " << PathIn(src, copy) << "\n";
      return false;
    }
    if (!WriteWholeFile(target, bytes)) {
      err << ToolName() << ": cannot write " << target << "\n";
      return false;
    }
  }
  return true;
}

// Puts the complete build in OUT's place: a missing OUT becomes the staging folder itself; into
// an existing one each file is renamed over its older self, and the other files of OUT (the
// settings, saved positions) stay.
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
  for (const auto& entry : std::filesystem::directory_iterator(staging.Path(), error)) {
    const std::string target = PathIn(out, entry.path().filename().string());
    if (std::rename(entry.path().c_str(), target.c_str()) != 0) {
      err << ToolName() << ": cannot write " << target << "\n";
      return false;
    }
  }
  if (error) {
    err << ToolName() << ": cannot write " << out << ": " << error.message() << "\n";
    return false;
  }
  return true;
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
