// The picture commands: four PNG images to the intro's two picture files, and a picture file
// slid into its row by the intro's own slides on a headless screen.
#include "tools/avd/intro/picture_tool.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "screens/intro_file.h"
#include "screens/intro_steps.h"
#include "tools/avd/core/conversion.h"
#include "tools/avd/core/option_parser.h"
#include "tools/avd/core/tool_name.h"
#include "tools/avd/intro/picture_block.h"
#include "tools/avd/intro/picture_colours.h"
#include "tools/avd/intro/picture_fit.h"
#include "tools/avd/intro/picture_png.h"
#include "ui/files.h"
#include "ui/graph.h"
#include "ui/headless_backend.h"
#include "ui/input.h"
#include "ui/png_writer.h"
#include "ui/program_end.h"

namespace avd {

// Turns four PNG images into the intro's two picture files and, the other way, draws such a file
// on a headless screen and saves the frame as a PNG. PicturesCommand reads the images, then runs
// PictureFile once for each screen, which fits each image and appends its block to one string.
// ShowPicturesCommand settles which screen the file is for, checks its size and headers, and lets
// the intro's own code draw it while a HeadlessScreen is attached. That order matters: the device
// is opened after the backend is attached, and the frame is saved before it closes. Both commands
// return the exit status and write their messages to the stream they are given.
const std::string_view kPicturesUsage =
    "  avd pictures [--screen-pixels] OUTDIR IMAGE1.png IMAGE2.png IMAGE3.png IMAGE4.png\n"
    "                           the intro's picture files OUTDIR/pic1.avd (colour) and\n"
    "                           OUTDIR/pic1herc.avd (Hercules); the intro shows the images left\n"
    "                           to right in this order. Each is fitted into 101 x 121 pixels,\n"
    "                           centred, keeping the shape it has on a 4:3 screen (with\n"
    "                           --screen-pixels: taking its pixels for the screen's own); the\n"
    "                           rest and pixels less than half opaque are background. Colour:\n"
    "                           the nearest of colours 1..15 (black shows as dark grey);\n"
    "                           Hercules: brightness in an ordered dither\n";

// A const at namespace scope is private to its source file by default; the extern declarations in
// picture_tool.h are what let other files link to both usage texts.
const std::string_view kShowPicturesUsage =
    "  avd show-pictures [--colour|--mono] [--panel] FILE OUT.png\n"
    "                           slides the four pictures of FILE into their row as the intro\n"
    "                           does, on the colour (640 x 350) or Hercules (720 x 348) screen,\n"
    "                           and writes its last frame into OUT.png: the streaks the sliding\n"
    "                           pictures leave and the fourth picture past the panel's edge\n"
    "                           included; --panel draws the panel and the painted 4 over them,\n"
    "                           as the intro does next; without --colour or --mono the screen is\n"
    "                           chosen by FILE's size\n";

namespace {

constexpr const char* kColourFile = "pic1.avd";
// Longer than one display refresh (1/70 s).
constexpr int kOneRefreshMs = 20;
constexpr const char* kMonoFile = "pic1herc.avd";

struct PicturesOptions {
  bool screenPixels = false;
  std::string outDir;
  std::vector<std::string> images;
};

// kGuess stands for neither --colour nor --mono given; the file's size then decides.
enum class Screen { kGuess, kColour, kMono };

struct ShowOptions {
  Screen screen = Screen::kGuess;
  bool panel = false;
  std::string file;
  std::string out;
};

// Returns 2, the status for a bad command line, so that a caller can print and leave in one
// statement.
int BadCommandLine(const std::string& message, std::ostream& err) {
  err << ToolName() << ": " << message << "\n"
      << WithToolName(kPicturesUsage) << WithToolName(kShowPicturesUsage);
  return 2;
}

// Writes the bytes to a new file that will replace PATH; false (and nothing left) on failure.
bool BeginFile(const std::string& path, std::string_view bytes, ui::Replacement& file) {
  // The && stops at the first failure, so nothing is written to a replacement that could not be
  // begun. The older file stays until CommitReplacement.
  return ui::BeginReplacement(path, file).code == 0 && ui::WriteReplacement(file, bytes).code == 0;
}

// The picture file of four images for one screen; `empty`, when given, learns for each image
// whether it left nothing but background in its box.
std::string PictureFile(const std::vector<RgbaImage>& images, int planes, double pixelAspect,
                        std::vector<bool>* empty = nullptr) {
  std::string bytes;
  for (const RgbaImage& image : images) {
    // The plane count also selects the screen: it decides both how the image's pixels are classed
    // before fitting and how the fitted pixels become indices, and the two choices must agree.
    bool mono = planes == kMonoPlanes;
    FittedPicture fitted = FitPicture(image, kPictureWidth, kPictureHeight, pixelAspect,
                                      mono ? MonoClasses(image) : EgaClasses(image));
    // One entry is appended for each image, in order, so a vector that starts empty ends up with
    // entry k for image k.
    if (empty != nullptr) {
      empty->push_back(std::all_of(fitted.pixels.begin(), fitted.pixels.end(),
                                   [](const FittedPixel& pixel) { return pixel.background; }));
    }
    // Blocks follow each other with nothing between them; CheckHeaders relies on this when it
    // looks for picture k at k * blockSize.
    bytes += PictureBlock(mono ? MonoIndices(fitted) : EgaIndices(fitted), planes);
  }
  return bytes;
}

// The graphics device on a headless backend for the time of one drawing.
class HeadlessScreen {
 public:
  explicit HeadlessScreen(ui::Adapter adapter) : backend_(adapter) { ui::AttachBackend(&backend_); }
  // The device is closed while the backend is still attached and alive: backend_ is destroyed only
  // after this body has run. Detaching then keeps the graphics layer from holding a pointer to a
  // dead object.
  ~HeadlessScreen() {
    ui::CloseGraph();
    ui::AttachBackend(nullptr);
  }
  // A copy would close the one shared device a second time, and the layer holds the address of
  // this object's own backend_.
  HeadlessScreen(const HeadlessScreen&) = delete;
  HeadlessScreen& operator=(const HeadlessScreen&) = delete;

  // The frame last shown, as a PNG file.
  bool WriteShown(const std::string& path) const {
    return ui::WriteIndexedPng(path, backend_.ShownPixels(), backend_.ShownWidth(),
                               backend_.ShownHeight(), backend_.ShownPalette());
  }

 private:
  ui::HeadlessBackend backend_;
};

// Opens the device as the intro finds it: page 0 blank in the background colour.
bool OpenScreen(bool mono) {
  if (ui::RegisterAllBuiltIns() != ui::kGrOk) {
    return false;
  }
  int driver = mono ? ui::kHercMono : ui::kVga;
  int mode = mono ? ui::kHercMonoHi : ui::kVgaMed;
  ui::InitGraph(driver, mode, "");
  // InitGraph's outcome is asked for separately, before any drawing call.
  if (ui::GraphResult() != ui::kGrOk) {
    return false;
  }
  ui::SetActivePage(0);
  ui::SetBkColor(mono ? 0 : 7);
  return true;
}

// Says when a block does not start with the size 101 x 121, as one of the other screen would.
void CheckHeaders(const std::string& file, const std::string& bytes, std::size_t blockSize,
                  std::ostream& err) {
  // The caller must have checked that the bytes hold four whole blocks, since nothing here tests
  // the length. A mismatch only warns, and the drawing goes ahead.
  for (int k = 0; k < kPicturesPerFile; ++k) {
    const auto* header = reinterpret_cast<const unsigned char*>(bytes.data() + k * blockSize);
    // Sizes are stored less one, low byte first: the bytes 100, 0 give 100, which means 101
    // pixels. Reading through unsigned char keeps bytes of 128 and more from turning negative.
    int width = header[0] | header[1] << 8;
    int height = header[2] | header[3] << 8;
    if (width != kPictureWidth - 1 || height != kPictureHeight - 1) {
      err << ToolName() << ": warning: " << file << ": picture " << k << " is " << width + 1
          << " x " << height + 1 << " pixels, not " << kPictureWidth << " x " << kPictureHeight
          << "; is it a file for the other screen?\n";
    }
  }
}

std::optional<std::string> ParseShowArguments(const std::vector<std::string>& arguments,
                                              ShowOptions& options) {
  constexpr OptionSpec kShowOptions[] = {
      {"--colour", false}, {"--mono", false}, {"--panel", false}};
  ParsedArguments parsed;
  if (std::optional<std::string> problem = ParseArguments(arguments, kShowOptions, parsed)) {
    return problem;
  }
  for (const GivenOption& option : parsed.options) {
    if (option.name == "--panel") {
      options.panel = true;
      continue;
    }
    // With --panel handled above, whatever is not --colour counts as --mono; a new entry in
    // kShowOptions needs its own branch before this.
    Screen screen = option.name == "--colour" ? Screen::kColour : Screen::kMono;
    // Repeating the same option passes; only two different screens clash.
    if (options.screen != Screen::kGuess && options.screen != screen) {
      return "show-pictures takes --colour or --mono, not both";
    }
    options.screen = screen;
  }
  if (parsed.positional.size() != 2) {
    return "show-pictures takes FILE and OUT.png";
  }
  options.file = parsed.positional[0];
  options.out = parsed.positional[1];
  return std::nullopt;
}

}  // namespace

int PicturesCommand(const std::vector<std::string>& arguments, std::ostream& err) {
  constexpr OptionSpec kPicturesOptions[] = {{"--screen-pixels", false}};
  ParsedArguments parsed;
  if (std::optional<std::string> problem = ParseArguments(arguments, kPicturesOptions, parsed)) {
    return BadCommandLine(*problem, err);
  }
  PicturesOptions options;
  // The table holds a single option, so any option given is --screen-pixels. A second one would
  // call for a look at the names.
  options.screenPixels = !parsed.options.empty();
  const std::vector<std::string>& positional = parsed.positional;
  if (positional.size() != 1 + kPicturesPerFile) {
    return BadCommandLine("pictures takes OUTDIR and four images, not " +
                              std::to_string(positional.size()) + " arguments",
                          err);
  }
  options.outDir = positional[0];
  std::vector<RgbaImage> images;
  // Images start at index 1, after OUTDIR, so image k comes from positional[k + 1]. The first
  // unreadable one ends the command before any output is begun.
  for (std::size_t i = 1; i < positional.size(); ++i) {
    std::string error;
    std::optional<RgbaImage> image = ReadPng(positional[i], error);
    if (!image) {
      err << ToolName() << ": cannot read " << positional[i] << ": " << error << "\n";
      return 1;
    }
    images.push_back(std::move(*image));
  }
  // An aspect of 1.0 takes image pixels for screen pixels. Otherwise the height over width of a
  // screen pixel counts: 1920 / 1400, about 1.37, for colour and 2160 / 1392, about 1.55, for
  // Hercules.
  double colourAspect = options.screenPixels ? 1.0 : kColourPixelAspect;
  double monoAspect = options.screenPixels ? 1.0 : kMonoPixelAspect;
  // Only the colour pass fills this, so an image that leaves nothing is reported once, not once
  // for each file.
  std::vector<bool> empty;
  std::string colourBytes = PictureFile(images, kColourPlanes, colourAspect, &empty);
  for (std::size_t k = 0; k < images.size(); ++k) {
    if (empty[k]) {
      err << ToolName() << ": warning: " << positional[k + 1]
          << " leaves nothing in its picture (too thin or transparent)\n";
    }
  }
  std::string colourPath = (std::filesystem::path(options.outDir) / kColourFile).string();
  std::string monoPath = (std::filesystem::path(options.outDir) / kMonoFile).string();
  // Both files are complete on disk before either replaces an older one.
  ui::Replacement colourFile;
  ui::Replacement monoFile;
  if (!BeginFile(colourPath, colourBytes, colourFile)) {
    err << ToolName() << ": cannot write " << colourPath << "\n";
    return 1;
  }
  // A failure here returns before either commit, so an older pair of files is not replaced.
  if (!BeginFile(monoPath, PictureFile(images, kMonoPlanes, monoAspect), monoFile)) {
    err << ToolName() << ": cannot write " << monoPath << "\n";
    return 1;
  }
  if (ui::CommitReplacement(colourFile).code != 0) {
    err << ToolName() << ": cannot write " << colourPath << "\n";
    return 1;
  }
  if (ui::CommitReplacement(monoFile).code != 0) {
    err << ToolName() << ": cannot write " << monoPath << "\n";
    return 1;
  }
  return 0;
}

int ShowPicturesCommand(const std::vector<std::string>& arguments, std::ostream& err) {
  ShowOptions options;
  if (std::optional<std::string> problem = ParseShowArguments(arguments, options)) {
    return BadCommandLine(*problem, err);
  }
  std::string bytes;
  if (!ReadWholeFile(options.file, bytes)) {
    err << ToolName() << ": cannot read " << options.file << "\n";
    return 1;
  }
  std::size_t colourBytes = kPicturesPerFile * PictureBlockSize(kColourPlanes);
  // An explicit option wins over the size. Without one, a file too short for four colour blocks is
  // taken as Hercules, and one of that length or more as colour.
  bool mono = options.screen == Screen::kMono ||
              (options.screen == Screen::kGuess && bytes.size() < colourBytes);
  std::size_t blockSize = PictureBlockSize(mono ? kMonoPlanes : kColourPlanes);
  // Guards the header reads in CheckHeaders. A longer file is accepted, and the bytes past the
  // fourth block are not looked at here.
  if (bytes.size() < kPicturesPerFile * blockSize) {
    err << ToolName() << ": " << options.file << " holds " << bytes.size()
        << " bytes; four pictures for the " << (mono ? "Hercules" : "colour") << " screen need "
        << kPicturesPerFile * blockSize << "\n";
    return 1;
  }
  CheckHeaders(options.file, bytes, blockSize, err);
  // Lives to the end of the function, so each return below, as well as the normal end, closes the
  // device and detaches the backend.
  HeadlessScreen screen(mono ? ui::Adapter::kHercules : ui::Adapter::kVga);
  if (!OpenScreen(mono)) {
    err << ToolName() << ": the graphics layer could not open the screen\n";
    return 1;
  }
  // The intro's own steps, on the virtual clock: they read the file themselves.
  try {
    // The bytes read above served only for the checks; the intro opens the file again by its path.
    // If its code ends the program, that arrives as ui::ProgramEnd and becomes exit status 1 here.
    screens::SlidePictures(screens::OpenIntroFile(options.file.c_str()), mono);
    if (options.panel) {
      screens::DrawPanel(mono);
    }
    // What was drawn into the page in view is shown at the next display refresh.
    ui::Delay(kOneRefreshMs);
  } catch (const ui::ProgramEnd&) {
    err << ToolName() << ": cannot read " << options.file << "\n";
    return 1;
  }
  // Must come while the screen is still open and after the delay, as it saves the frame shown, not
  // the page being drawn.
  if (!screen.WriteShown(options.out)) {
    err << ToolName() << ": cannot write " << options.out << "\n";
    return 1;
  }
  return 0;
}

}  // namespace avd
