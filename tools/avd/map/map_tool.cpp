// `avd map`: the story read from its source or its data files, its map as DOT, and Graphviz's
// dot turning that into the picture.
#include "tools/avd/map/map_tool.h"

#include <algorithm>
#include <filesystem>

#include "engine/input_line.h"
#include "tools/avd/core/child_program.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/temporary_folder.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/map/compass_layout.h"
#include "tools/avd/map/map_dot.h"
#include "tools/avd/map/story_map.h"
#include "tools/avd/source/story_source.h"

namespace avd {

// Turns a story folder into a map file in one pass, with MapCommand driving the helpers in a fixed
// order. The arguments and the output format are settled first, then the story is loaded, its map
// built and turned into DOT text, and that text is drawn if a picture was asked for. OUT is
// written only after all of this has succeeded, so an earlier failure leaves an existing file
// there as it was. Helpers report their own failure to the error stream and return false, which
// becomes exit status 1.
const std::string_view kMapUsage =
    "  avd map DIR OUT.svg|OUT.png|OUT.dot\n"
    "                           the rooms of the story in DIR (a story folder or a folder of\n"
    "                           data files) as boxes and the moves between them as arrows, with\n"
    "                           the command word and the other conditions; rooms never reached\n"
    "                           from room 1 stand out; drawn by Graphviz's dot (Debian: "
    "graphviz)\n";

namespace {

namespace fs = std::filesystem;

enum class Format { kDot, kSvg, kPng };

// The most rooms a map is drawn of: Graphviz draws 5,000 rooms in seconds, and a picture of
// more is no map to read. Its DOT text is written for any number.
constexpr std::size_t kLargestDrawnMap = 5000;

// A PNG is at most this many inches (at 96 pixels each) on its longer side: a map of thousands
// of rooms is scaled down rather than made a picture of gigabytes.
constexpr std::string_view kLargestPicture = "-Gsize=40,40";

// Only the last extension counts, in any letter case: "Map.SVG" gives kSvg, while "map.svg.txt" or
// a name without an extension gives nothing.
std::optional<Format> FormatOf(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(), engine::ToLower);
  if (extension == ".dot") {
    return Format::kDot;
  }
  if (extension == ".svg") {
    return Format::kSvg;
  }
  if (extension == ".png") {
    return Format::kPng;
  }
  return std::nullopt;
}

bool ReadStory(const std::string& dir, StoryData& story, std::ostream& err) {
  std::error_code error;
  if (IsStorySourceFolder(dir)) {
    StorySource source;
    if (!ReadStorySource(dir, source, err)) {
      return false;
    }
    story = std::move(source.data);
    return true;
  }
  if (!fs::is_directory(dir, error)) {
    err << ToolName() << ": no story folder " << dir << "\n";
    return false;
  }
  return ReadStoryDataFolder(dir, story, err);
}

// The picture Graphviz draws from DOT, in FORMAT; written to ERR why not when it cannot.
bool Draw(const std::string& dot, Format format, std::string& picture, std::ostream& err) {
  TemporaryFolder scratch("map");
  if (!scratch.Made()) {
    err << ToolName() << ": cannot make a temporary folder\n";
    return false;
  }
  std::string source = (scratch.Path() / "map.dot").string();
  std::string drawn = (scratch.Path() / "map.out").string();
  if (!WriteWholeFile(source, dot)) {
    err << ToolName() << ": cannot write " << source << "\n";
    return false;
  }
  std::string type = format == Format::kSvg ? "-Tsvg" : "-Tpng";
  std::vector<std::string> command = {"dot", type, "-o" + drawn, source};
  if (format == Format::kPng) {
    command.insert(command.begin() + 1, std::string(kLargestPicture));
  }
  int status = RunChildProgram(command);
  if (status == kProgramNotStarted) {
    err << ToolName()
        << ": drawing the map needs Graphviz's dot, which is not installed (Debian: "
           "apt-get install graphviz); OUT.dot needs none\n";
    return false;
  }
  if (status != 0 || !ReadWholeFile(drawn, picture)) {
    err << ToolName() << ": Graphviz's dot could not draw the map\n";
    return false;
  }
  return true;
}

// "3 rooms, 4 moves", and the rooms never reached.
void Summary(const StoryMap& map, std::ostream& out) {
  std::string unreached;
  for (const MapRoom& room : map.rooms) {
    if (!room.reached) {
      unreached += (unreached.empty() ? "" : ", ") + room.name;
    }
  }
  out << ToolName() << " map: " << map.rooms.size() << " rooms, " << map.moves.size() << " moves";
  if (!unreached.empty()) {
    out << "; never reached from room " << engine::kStartRoom << ": " << unreached;
  }
  out << "\n";
}

}  // namespace

int MapCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
  if (arguments.size() != 2 || arguments[0].starts_with("-") || arguments[1].starts_with("-")) {
    err << ToolName() << ": map takes a story folder and the picture to write\n"
        << WithToolName(kMapUsage);
    return 2;
  }
  const std::string& dir = arguments[0];
  const std::string& path = arguments[1];
  std::optional<Format> format = FormatOf(path);
  if (!format) {
    err << ToolName() << ": " << path << ": the map is written as .svg, .png or .dot\n"
        << WithToolName(kMapUsage);
    return 2;
  }
  StoryData story;
  if (!ReadStory(dir, story, err)) {
    return 1;
  }
  StoryMap map = BuildStoryMap(story);
  if (*format != Format::kDot && map.rooms.size() > kLargestDrawnMap) {
    err << ToolName() << ": " << map.rooms.size() << " rooms are more than a map is drawn of ("
        << kLargestDrawnMap << "); OUT.dot writes the map as Graphviz's text\n";
    return 1;
  }
  MapLayout layout = LayOutMap(map);
  std::string name = fs::path(dir).lexically_normal().filename().string();
  if (name.empty() || name == ".") {
    name = fs::path(dir).lexically_normal().parent_path().filename().string();
  }
  std::string dot = MapDot(map, layout, name);
  std::string picture = dot;
  if (*format != Format::kDot && !Draw(dot, *format, picture, err)) {
    return 1;
  }
  if (!WriteWholeFile(path, picture)) {
    err << ToolName() << ": cannot write " << path << "\n";
    return 1;
  }
  Summary(map, out);
  for (const std::string& contradiction : layout.contradictions) {
    out << ToolName() << " map: the compass does not hold: " << contradiction << "\n";
  }
  return 0;
}

}  // namespace avd
