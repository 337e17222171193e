// The graphics device: detection, start and end, pages, viewport, drawing settings, pixels.
#include <algorithm>
#include <array>
#include <stdexcept>

#include "ui/backend.h"
#include "ui/display_choice.h"
#include "ui/fonts.h"
#include "ui/graph.h"
#include "ui/graph_state.h"
#include "ui/palette.h"

namespace ui {
namespace {

// Every operation in this file reads or changes this one record. Until InitGraph succeeds its
// width and height are 0, which makes GetMaxX and GetMaxY return -1 and GetPixel return 0.
GraphicsState device;
std::array<bool, 4> registered{};  // indexed by BuiltIn
std::array<bool, 4> withheld{};

// Patterns of line styles 0..3, one bit per pixel, most significant bit first.
constexpr std::array<std::uint16_t, 4> kLinePatterns = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

int Index(BuiltIn piece) {
  return static_cast<int>(piece);
}

// A font counts as available when its glyph table has entries; the drivers have no table to test
// and always pass.
bool FontAvailable(BuiltIn piece) {
  if (piece == BuiltIn::kSmallFont) {
    return !SmallFont().glyphs.empty();
  }
  if (piece == BuiltIn::kTriplexFont) {
    return !TriplexFont().glyphs.empty();
  }
  return true;
}

// Width, height and onePlane must be set before this runs, since the full-screen viewport and the
// drawing colour (1 on one plane, otherwise 15) are worked out from them.
void SetDefaults(GraphicsState& g) {
  g.viewPort = {0, 0, g.width - 1, g.height - 1, true};
  g.x = 0;
  g.y = 0;
  g.colour = g.onePlane ? 1 : 15;
  g.backgroundColour = 0;
  g.lineStyle = kSolidLn;
  g.linePattern = 0xFFFF;
  g.lineWidth = kNormWidth;
  g.fillPattern = kSolidFill;
  g.fillColour = g.colour;
  g.font = kDefaultFont;
  g.direction = kHorizDir;
  g.charSize = 1;
  g.horizontalJustify = kLeftText;
  g.verticalJustify = kTopText;
  g.activePage = 0;
  g.visualPage = 0;
}

// Fills the screen rectangle (x1, y1)-(x2, y2) of the active page with index 0.
void ClearRectangle(GraphicsState& g, int x1, int y1, int x2, int y2) {
  // The limits are cut to the screen, but the viewport's clip flag plays no part. Index 0 is
  // written rather than the background colour, because CurrentPalette decides what index 0 looks
  // like.
  auto& page = g.pages[g.activePage];
  for (int y = std::max(y1, 0); y <= std::min(y2, g.height - 1); ++y) {
    auto row = page.begin() + static_cast<std::ptrdiff_t>(y) * g.width;
    std::fill(row + std::max(x1, 0), row + std::min(x2, g.width - 1) + 1, 0);
  }
  MarkDrawn(
      g, {std::max(x1, 0), std::max(y1, 0), std::min(x2, g.width - 1), std::min(y2, g.height - 1)});
}

}  // namespace

GraphicsState& Device() {
  return device;
}

void AttachBackend(Backend* backend) {
  device.backend = backend;
}
Backend* AttachedBackend() {
  return device.backend;
}

// Withholding also takes back an earlier registration. Lifting it does not restore that
// registration; RegisterBuiltIn has to be called again.
void WithholdBuiltIn(BuiltIn piece, bool missing) {
  withheld[Index(piece)] = missing;
  if (missing) {
    registered[Index(piece)] = false;
  }
}

// A failure is both returned and left for GraphResult; a success leaves any earlier result
// standing.
int RegisterBuiltIn(BuiltIn piece) {
  if (withheld[Index(piece)] || !FontAvailable(piece)) {
    bool isFont = piece == BuiltIn::kSmallFont || piece == BuiltIn::kTriplexFont;
    device.lastResult = isFont ? kGrInvalidFont : kGrInvalidDriver;
    return device.lastResult;
  }
  registered[Index(piece)] = true;
  return kGrOk;
}

// Pieces after the first failure are not tried, so they keep whatever registration they had.
int RegisterAllBuiltIns() {
  for (BuiltIn piece : {BuiltIn::kEgaVgaDriver, BuiltIn::kHerculesDriver, BuiltIn::kSmallFont,
                        BuiltIn::kTriplexFont}) {
    if (int result = RegisterBuiltIn(piece); result != kGrOk) {
      return result;
    }
  }
  return kGrOk;
}

// Both arguments are only written, never read. Detection goes through DetectedAdapter, and a
// device with no backend is treated as having no adapter.
void DetectGraph(int& driver, int& mode) {
  Adapter adapter = device.backend != nullptr ? DetectedAdapter(*device.backend) : Adapter::kNone;
  switch (adapter) {
    case Adapter::kCga:
      driver = kCga;
      mode = 4;
      break;
    case Adapter::kMcga:
      driver = kMcga;
      mode = 5;
      break;
    case Adapter::kEga64:
      driver = kEga64;
      mode = 1;
      break;
    case Adapter::kEga:
      driver = kEga;
      mode = kEgaHi;
      break;
    case Adapter::kEgaMono:
      driver = kEgaMono;
      mode = kEgaMonoHi;
      break;
    case Adapter::kHercules:
      driver = kHercMono;
      mode = kHercMonoHi;
      break;
    case Adapter::kVga:
      driver = kVga;
      // InitGraph refuses this mode with kGrInvalidMode, so a caller that wants the VGA screen
      // must change the mode to kVgaMed and pass the driver explicitly.
      mode = kVgaHi;
      break;
    case Adapter::kIbm8514:
      driver = kIbm8514;
      mode = 1;
      break;
    case Adapter::kAtt400:
      driver = kAtt400;
      mode = 5;
      break;
    case Adapter::kPc3270:
      driver = kPc3270;
      mode = 0;
      break;
    case Adapter::kNone:
      // The negative code in `driver` is itself the failure signal: InitGraph tests for it after
      // detecting.
      driver = kGrNotDetected;
      mode = 0;
      break;
  }
  device.lastResult = driver < 0 ? kGrNotDetected : kGrOk;
}

namespace {

// Opens the backend's screen in the mode's size; false when it cannot be opened (a window that
// the display refuses after detection found it).
bool OpenBackendScreen(GraphicsState& g) {
  try {
    g.backend->OpenScreen(g.width, g.height);
  } catch (const std::runtime_error&) {
    return false;
  }
  return true;
}

}  // namespace

// Every check comes before the record's size, pages and settings are touched, so a call refused by
// them leaves an open screen as it was. On failure the error code replaces the caller's `driver`
// and is also kept for GraphResult.
void InitGraph(int& driver, int& mode, std::string_view /*driverPath: drivers are built in*/) {
  GraphicsState& g = device;
  if (driver == kDetect) {
    DetectGraph(driver, mode);
    if (driver < 0) {
      return;
    }
  }
  int width = 640;
  int height = 350;
  bool twoColour = false;
  bool onePlane = false;
  BuiltIn needed = BuiltIn::kEgaVgaDriver;
  // Only these combinations are accepted, whether detected or given by the caller. The EGA and VGA
  // cases keep the defaults set above.
  if ((driver == kVga && mode == kVgaMed) || (driver == kEga && mode == kEgaHi)) {
    // 640x350 in sixteen colours
  } else if (driver == kEgaMono && (mode == 0 || mode == kEgaMonoHi)) {
    twoColour = true;
  } else if (driver == kHercMono && mode == kHercMonoHi) {
    width = 720;
    height = 348;
    twoColour = true;
    onePlane = true;
    needed = BuiltIn::kHerculesDriver;
  } else {
    // A driver number from the known range is blamed on its mode, any other on the driver itself.
    bool known = driver >= kCga && driver <= kPc3270;
    g.lastResult = known ? kGrInvalidMode : kGrInvalidDriver;
    driver = g.lastResult;
    return;
  }
  // A driver named by the caller has not been through DetectGraph, so the backend and adapter
  // still have to be checked here.
  if (g.backend == nullptr || g.backend->DetectAdapter() == Adapter::kNone) {
    g.lastResult = kGrNotDetected;
    driver = g.lastResult;
    return;
  }
  if (!registered[Index(needed)]) {
    g.lastResult = kGrFileNotFound;  // not built in, and no driver file is ever looked for
    driver = g.lastResult;
    return;
  }
  g.driver = driver;
  g.mode = mode;
  g.width = width;
  g.height = height;
  g.twoColour = twoColour;
  g.onePlane = onePlane;
  g.displayHeld = false;
  // One byte per pixel, so a 640x350 page takes 224000 bytes. Both pages start as index 0, even
  // when graphics were already open.
  for (auto& page : g.pages) {
    page.assign(static_cast<std::size_t>(width) * height, 0);
  }
  SetDefaults(g);
  g.open = true;
  g.visibleChanged = true;
  g.lastPresentMicros = 0;
  g.shownOnce = false;
  // By now the old pages and settings are gone, so a failure here only marks the device closed; it
  // does not bring the previous screen back.
  if (!OpenBackendScreen(g)) {
    g.open = false;
    g.lastResult = kGrError;
    driver = g.lastResult;
    return;
  }
  g.lastResult = kGrOk;
}

// A second call does nothing. The pages and drawing settings keep their contents until the next
// InitGraph.
void CloseGraph() {
  GraphicsState& g = device;
  if (!g.open) {
    return;
  }
  g.open = false;
  g.displayHeld = false;
  if (g.backend != nullptr) {
    g.backend->CloseScreen();
  }
}

// Reading clears the result, so a caller that needs the code twice, say to test it and then pass
// it to GraphErrorMsg, must keep a copy.
int GraphResult() {
  int result = device.lastResult;
  device.lastResult = kGrOk;
  return result;
}

std::string GraphErrorMsg(int errorCode) {
  switch (errorCode) {
    case kGrOk:
      return "No error";
    case kGrNoInitGraph:
      return "Graphics not started: call InitGraph first";
    case kGrNotDetected:
      return "No graphics adapter found";
    case kGrFileNotFound:
      return "Display driver not built in";
    case kGrInvalidDriver:
      return "Display driver damaged";
    case kGrNoLoadMem:
      return "Out of memory loading the display driver";
    case kGrNoScanMem:
      return "Out of memory in polygon fill";
    case kGrNoFloodMem:
      return "Out of memory in flood fill";
    case kGrFontNotFound:
      return "Font not built in";
    case kGrNoFontMem:
      return "Out of memory loading a font";
    case kGrInvalidMode:
      return "Graphics mode not offered by this driver";
    case kGrError:
      return "Graphics error";
    case kGrIoError:
      return "Graphics input/output error";
    case kGrInvalidFont:
      return "Font damaged";
    case kGrInvalidFontNum:
      return "No such font";
    default:
      return "Unknown graphics error";
  }
}

// Other page numbers are ignored without setting a result. Position, viewport and colours belong
// to the device, not the page, and carry over.
void SetActivePage(int page) {
  if (page == 0 || page == 1) {
    device.activePage = page;
  }
}

int GetMaxX() {
  return device.width - 1;
}
int GetMaxY() {
  return device.height - 1;
}
int GetX() {
  return device.x;
}
int GetY() {
  return device.y;
}

// Corners are absolute screen pixels and inclusive: on a 640-pixel screen 639 is the largest x2
// accepted. A refused call keeps the old viewport and position; an accepted one moves the position
// to the new corner.
void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  GraphicsState& g = device;
  if (x1 < 0 || y1 < 0 || x2 >= g.width || y2 >= g.height || x1 > x2 || y1 > y2) {
    g.lastResult = kGrError;
    return;
  }
  g.viewPort = {x1, y1, x2, y2, clip};
  g.x = 0;
  g.y = 0;
}

// The whole page is cleared whatever the viewport, which stays in force; the position returns to
// the viewport's corner, not the screen's.
void ClearDevice() {
  ClearRectangle(device, 0, 0, device.width - 1, device.height - 1);
  device.x = 0;
  device.y = 0;
}

void ClearViewPort() {
  const ViewPort& v = device.viewPort;
  ClearRectangle(device, v.x1, v.y1, v.x2, v.y2);
  device.x = 0;
  device.y = 0;
}

void SetColor(int colour) {
  // Only the low four bits count, so 17 becomes 1. One-plane displays reduce the colour to 0 or 1
  // later, in StoredColour.
  device.colour = colour & 15;
}
int GetColor() {
  return device.colour;
}

// No pixel is rewritten: index 0 takes its colour from CurrentPalette, so showing the page again
// is enough. Two-colour displays ignore the background there and need no new showing.
void SetBkColor(int colour) {
  device.backgroundColour = colour & 15;
  if (!device.twoColour) {
    device.visibleChanged = true;
  }
}

void SetLineStyle(int style, unsigned pattern, int width) {
  if (style < 0 || style > kUserBitLn || width < 0 || width > kThickWidth) {
    device.lastResult = kGrError;
    return;
  }
  device.lineStyle = style;
  // The caller's pattern counts only for kUserBitLn, cut to 16 bits; the other styles index the
  // table, which the range check above keeps within its four entries.
  device.linePattern = style == kUserBitLn ? static_cast<std::uint16_t>(pattern)
                                           : kLinePatterns[static_cast<std::size_t>(style)];
  device.lineWidth = width;
}

void SetFillStyle(int pattern, int colour) {
  if (pattern < 0 || pattern > kCloseDotFill) {
    device.lastResult = kGrError;
    return;
  }
  device.fillPattern = pattern;
  device.fillColour = colour & 15;
}

void SetTextStyle(int font, int direction, int size) {
  GraphicsState& g = device;
  if (font < kDefaultFont || font > kSmallFont) {
    g.lastResult = kGrInvalidFontNum;
    return;
  }
  // A stroked font that was not registered is replaced by the bitmap font, and direction and size
  // still take effect. An unknown font number, by contrast, changes nothing but the result.
  if ((font == kTriplexFont && !registered[Index(BuiltIn::kTriplexFont)]) ||
      (font == kSmallFont && !registered[Index(BuiltIn::kSmallFont)])) {
    g.lastResult = kGrFontNotFound;
    font = kDefaultFont;
  }
  g.font = font;
  g.direction = direction == kVertDir ? kVertDir : kHorizDir;
  // Sizes outside the range are pulled in without an error: 0 becomes 1 and 12 becomes 10.
  g.charSize = std::clamp(size, 1, 10);
}

void SetTextJustify(int horizontal, int vertical) {
  // Both values are checked before either is stored, so a bad one leaves the old pair intact.
  if (horizontal < kLeftText || horizontal > kRightText || vertical < kBottomText ||
      vertical > kTopText) {
    device.lastResult = kGrError;
    return;
  }
  device.horizontalJustify = horizontal;
  device.verticalJustify = vertical;
}

void PutPixel(int x, int y, int colour) {
  PlotRelative(device, x, y, colour);
}

// Coordinates start at the viewport's corner, but only the screen limits the read: with the corner
// at (100, 50), point (-10, 5) reads screen pixel (90, 55). Off the screen the answer is 0, the
// same as for a pixel of index 0.
int GetPixel(int x, int y) {
  const GraphicsState& g = device;
  int sx = x + g.viewPort.x1;
  int sy = y + g.viewPort.y1;
  if (sx < 0 || sy < 0 || sx >= g.width || sy >= g.height) {
    return 0;
  }
  return g.pages[g.activePage][static_cast<std::size_t>(sy) * g.width + sx];
}

// Any position is accepted, even outside the viewport or the screen.
void MoveTo(int x, int y) {
  device.x = x;
  device.y = y;
}

void MoveRel(int dx, int dy) {
  device.x += dx;
  device.y += dy;
}

std::array<std::uint32_t, 16> CurrentPalette(const GraphicsState& g) {
  std::array<std::uint32_t, 16> palette{};
  if (g.twoColour) {
    // The fill covers all sixteen entries, so index 0 must be set to black after it.
    palette.fill(PhosphorColour(ChosenDisplay().phosphor));
    palette[0] = 0x000000;
    return palette;
  }
  palette = kEgaColours;
  // Only entry 0 changes: with background 1, indices 0 and 1 show the same colour. SetBkColor's
  // mask keeps the index within the table.
  palette[0] = kEgaColours[static_cast<std::size_t>(g.backgroundColour)];
  return palette;
}

}  // namespace ui
