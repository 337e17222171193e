// `avd page`: the story as a package (packed first when it is a folder), the built page found,
// and the two made one file.
#include "tools/avd/page/page_tool.h"

#include <optional>

#include "package/bounded_file.h"
#include "package/package_rules.h"
#include "package/package_zip.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/temporary_folder.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/pack/pack_tool.h"
#include "tools/avd/pack/story_input.h"
#include "tools/avd/page/page_folder.h"
#include "tools/avd/page/single_page.h"

namespace avd {

const std::string_view kPageUsage =
    "  avd page [--page DIR] STORY OUT.html\n"
    "                           one HTML file OUT.html holding the web page, its program and\n"
    "                           the story (a source folder, built and packed first, a data\n"
    "                           folder with its story.iFiction, or a package .vran), which\n"
    "                           plays in a browser from the file itself, with no server, and\n"
    "                           keeps its positions in the browser's storage; the page is the\n"
    "                           built one installed with avd (share/vran4/page) or of this\n"
    "                           build tree (scripts/web.sh builds it, with emscripten), or\n"
    "                           the one in DIR\n";

namespace {

// An empty page means no --page was given, which sends PageCommand to FindPageFolder.
struct PageRequest {
  std::optional<std::string> page;
  std::string story;
  std::string out;
};

// Options and names may come in any order; the first name is the story and the second the output.
// For "s.vran --page site o.html", named goes from 0 to 1 at s.vran, site is taken as the option's
// value, and o.html brings named to 2. A third name is refused.
bool ParsePageRequest(const std::vector<std::string>& arguments, PageRequest& request) {
  int named = 0;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    // A --page with nothing after it fails this test and is refused below as an unknown option.
    // When it is repeated, the last folder counts.
    if (argument == "--page" && at + 1 < arguments.size()) {
      request.page = arguments[++at];
    } else if (argument.starts_with("-") || named == 2) {
      return false;
    } else {
      (named++ == 0 ? request.story : request.out) = argument;
    }
  }
  return named == 2;
}

// The story package's bytes and its title: the package itself, or the folder packed into a
// temporary one. False with the mistakes written to ERR.
bool StoryPackageBytes(const std::string& story, std::string& bytes, std::string& title,
                       std::ostream& err) {
  std::string path = story;
  // Declared outside the block below because path may point into this folder until the bytes are
  // read.
  TemporaryFolder packed("page");
  if (!IsPackagePath(story)) {
    if (!MadeAndWatched(packed, err)) {
      return false;
    }
    path = (packed.Path() / "story.vran").string();
    // The false leaves the entries deflated rather than stored.
    if (!PackStory(story, path, false, err)) {
      return false;
    }
  }
  std::string problem;
  package::StoryPackage contents;
  std::vector<std::string> ignored;
  // A given package and one packed just now take the same way from here. The bytes that go into
  // the page are the very ones parsed here, so a malformed package stops the command before a page
  // is made.
  if (!package::ReadBoundedFile(path, package::kLargestPackage, bytes, problem) ||
      !package::ReadStoryPackageBytes(bytes, contents, ignored, problem)) {
    // Names the story as the user typed it, not the temporary package.
    err << ToolName() << ": " << story << ": " << problem << "\n";
    return false;
  }
  title = contents.metadata.title.empty() ? "VRAN 4" : contents.metadata.title;
  return true;
}

}  // namespace

// The page is found and read before the story is touched, so a missing page is reported without
// waiting for a build. OUT is written as the last step, and an earlier failure leaves it as it
// was.
int PageCommand(const std::vector<std::string>& arguments, std::ostream& err) {
  PageRequest request;
  if (!ParsePageRequest(arguments, request)) {
    err << ToolName() << ": page takes a story and OUT.html\n" << kPageUsage;
    return 2;
  }
  // A folder given with --page is final: if it cannot be read the command fails, with no fallback
  // to the installed page.
  const std::optional<std::string> page = request.page ? request.page : FindPageFolder();
  if (!page) {
    err << ToolName() << ": no built web page comes with this tool: the page is built where "
        << "emscripten is (scripts/web.sh in VRAN 4's source tree, into build-web/site); give "
        << "its folder with --page DIR\n";
    return 1;
  }
  PageFiles files;
  std::string problem;
  if (!ReadPageFiles(*page, files, problem)) {
    err << ToolName() << ": " << problem << "\n";
    return 1;
  }
  std::string story;
  std::string title;
  if (!StoryPackageBytes(request.story, story, title, err)) {
    return 1;
  }
  std::string html;
  // The file is put together in memory, and a problem here is reported against the page's folder,
  // not the story.
  if (!MakeSinglePage(files, story, title, html, problem)) {
    err << ToolName() << ": " << *page << ": " << problem << "\n";
    return 1;
  }
  if (!WriteWholeFile(request.out, html)) {
    err << ToolName() << ": cannot write " << request.out << "\n";
    return 1;
  }
  return 0;
}

}  // namespace avd
