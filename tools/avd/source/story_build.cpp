// `avd build`: the data files of a story's source, scrambled, then its intro files.
#include "tools/avd/source/story_build.h"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "tools/avd/core/conversion.h"
#include "tools/avd/intro/picture_tool.h"
#include "tools/avd/intro/signature_tool.h"
#include "tools/avd/source/story_source.h"

namespace avd {

const std::string_view kBuildUsage =
    "  avd build SRC OUT        the story in the source folder SRC (story.txt, actions*.txt,\n"
    "                           scripts.txt, text/NN*.txt, intro.txt) to the data files and\n"
    "                           intro files of OUT; mistakes are FILE:LINE: error: MESSAGE\n";

namespace {

// rsvg-convert's exit status when it could not be started at all.
constexpr int kNotStarted = 127;

std::string PathIn(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder) / name).string();
}

// Writes the whole file or nothing: the bytes go to PATH.tmp, which then replaces PATH.
bool WriteInPlace(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".tmp";
  if (!WriteWholeFile(temporary, bytes) || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool WriteDataFiles(const StoryData& data, const std::string& out, std::ostream& err) {
  for (const auto& [name, file] : data.files) {
    if (!WriteInPlace(PathIn(out, name), StoredDataFile(file.lines))) {
      err << "avd: cannot write " << PathIn(out, name) << "\n";
      return false;
    }
  }
  return true;
}

// Runs rsvg-convert on SVG into PNG (the image at the SVG's own size), without a shell.
bool RenderSvg(const std::string& svg, const std::string& png, std::ostream& err) {
  std::vector<std::string> arguments = {"rsvg-convert", "-o", png, svg};
  std::vector<char*> argv;
  for (std::string& argument : arguments) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);
  pid_t child = ::fork();
  if (child < 0) {
    err << "avd: cannot start rsvg-convert\n";
    return false;
  }
  if (child == 0) {
    ::execvp(argv[0], argv.data());
    ::_exit(kNotStarted);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      err << "avd: lost rsvg-convert\n";
      return false;
    }
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNotStarted) {
    err << "avd: " << svg << ": an SVG picture needs rsvg-convert, which is not installed "
        << "(Debian: apt-get install librsvg2-bin), or give a PNG\n";
    return false;
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    err << "avd: rsvg-convert could not render " << svg << "\n";
    return false;
  }
  return true;
}

// A temporary folder for the rendered pictures, removed again when done.
struct ScratchFolder {
  std::string path;
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "avd-build-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) {
      path = pattern;
    }
  }
  ~ScratchFolder() {
    if (!path.empty()) {
      std::error_code error;
      std::filesystem::remove_all(path, error);
    }
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
};

bool MakePictures(const std::string& src, const IntroPlan& intro, const std::string& out,
                  std::ostream& err) {
  ScratchFolder scratch;
  std::vector<std::string> arguments = {out};
  for (std::size_t i = 0; i < intro.pictures.size(); ++i) {
    std::string image = PathIn(src, intro.pictures[i]);
    if (image.ends_with(".svg")) {
      if (scratch.path.empty()) {
        err << "avd: cannot make a temporary folder for the pictures\n";
        return false;
      }
      std::string png = PathIn(scratch.path, "pic-" + std::to_string(i + 1) + ".png");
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
  if (!intro.signatureArguments.empty()) {
    std::vector<std::string> arguments = intro.signatureArguments;
    arguments.push_back(PathIn(out, "potpis.avd"));
    if (SignatureCommand(arguments, err) != 0) {
      return false;
    }
  }
  if (!intro.pictures.empty() && !MakePictures(src, intro, out, err)) {
    return false;
  }
  for (const std::string& copy : intro.copies) {
    std::string bytes;
    std::string target = PathIn(out, std::filesystem::path(copy).filename().string());
    if (!ReadWholeFile(PathIn(src, copy), bytes)) {
      err << "avd: cannot read " << PathIn(src, copy) << "\n";
      return false;
    }
    if (!WriteInPlace(target, bytes)) {
      err << "avd: cannot write " << target << "\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int BuildStory(const std::string& src, const std::string& out, std::ostream& err) {
  StorySource story;
  if (!ReadStorySource(src, story, err)) {
    return 1;
  }
  std::error_code error;
  std::filesystem::create_directories(out, error);
  if (error) {
    err << "avd: cannot make " << out << ": " << error.message() << "\n";
    return 1;
  }
  if (!WriteDataFiles(story.data, out, err) || !MakeIntro(src, story.intro, out, err)) {
    return 1;
  }
  return 0;
}

}  // namespace avd
