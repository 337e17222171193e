// The graphics operations the game draws with: two pages, viewports, lines, fills, text, images.
//
// One graphics device per program, as on the machines the game was written for: every operation
// works on the device that InitGraph opened, in the settings (colour, styles, viewport, current
// position) that earlier operations left. Coordinates are relative to the viewport's corner.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ui {

class Backend;

// Drivers, as DetectGraph reports them and InitGraph takes them.
enum GraphicsDriver : int {
  kDetect = 0,
  kCga = 1,
  kMcga = 2,
  kEga = 3,
  kEga64 = 4,
  kEgaMono = 5,
  kIbm8514 = 6,
  kHercMono = 7,
  kAtt400 = 8,
  kVga = 9,
  kPc3270 = 10,
};

// Modes of the drivers the game uses.
constexpr int kEgaLo = 0;       // EGA 640x200, not offered
constexpr int kEgaHi = 1;       // EGA 640x350, 16 colours, two pages
constexpr int kEgaMonoHi = 3;   // EGA with monochrome display; mode 0 is taken as this too
constexpr int kHercMonoHi = 0;  // Hercules 720x348, two pages
constexpr int kVgaLo = 0;       // VGA 640x200, not offered
constexpr int kVgaMed = 1;      // VGA 640x350, 16 colours, two pages
constexpr int kVgaHi = 2;       // VGA 640x480, one page: not offered

// Results of graphics operations (GraphResult, registration).
enum GraphError : int {
  kGrOk = 0,
  kGrNoInitGraph = -1,
  kGrNotDetected = -2,
  kGrFileNotFound = -3,
  kGrInvalidDriver = -4,
  kGrNoLoadMem = -5,
  kGrNoScanMem = -6,
  kGrNoFloodMem = -7,
  kGrFontNotFound = -8,
  kGrNoFontMem = -9,
  kGrInvalidMode = -10,
  kGrError = -11,
  kGrIoError = -12,
  kGrInvalidFont = -13,
  kGrInvalidFontNum = -14,
};

// Fonts, text directions and justification.
constexpr int kDefaultFont = 0;  // 8x8 bitmap
constexpr int kTriplexFont = 1;  // stroked
constexpr int kSmallFont = 2;    // stroked
constexpr int kHorizDir = 0;
constexpr int kVertDir = 1;  // rotated a quarter turn, reading bottom to top
constexpr int kLeftText = 0;
constexpr int kCenterText = 1;
constexpr int kRightText = 2;
constexpr int kBottomText = 0;
constexpr int kTopText = 2;

// Line styles and widths.
constexpr int kSolidLn = 0;
constexpr int kDottedLn = 1;
constexpr int kCenterLn = 2;
constexpr int kDashedLn = 3;
constexpr int kUserBitLn = 4;
constexpr int kNormWidth = 1;
constexpr int kThickWidth = 3;

// Fill patterns 0..11.
constexpr int kEmptyFill = 0;
constexpr int kSolidFill = 1;
constexpr int kCloseDotFill = 11;

// The put-image mode the game uses.
constexpr int kCopyPut = 0;

struct PointType {
  int x = 0;
  int y = 0;
};

// Built-in pieces that the program makes available before graphics start.
enum class BuiltIn { kEgaVgaDriver, kHerculesDriver, kSmallFont, kTriplexFont };

// The platform the device shows its pictures on and reads keys from; must outlive its use.
void AttachBackend(Backend* backend);
Backend* AttachedBackend();

// Makes a built-in driver or font available; returns a negative GraphError on failure.
int RegisterBuiltIn(BuiltIn piece);
// Registers the EGA/VGA driver, the Hercules driver, the small and the triplex font, in that
// order; returns the first failure, or kGrOk. For tools and tests that need no per-piece report.
int RegisterAllBuiltIns();
// For tests: makes registering this piece fail, as it would in a damaged program.
void WithholdBuiltIn(BuiltIn piece, bool missing);

void DetectGraph(int& driver, int& mode);
void InitGraph(int& driver, int& mode, std::string_view driverPath);
void CloseGraph();
// The result of the last operation that reports one; reading it resets it to kGrOk.
int GraphResult();
std::string GraphErrorMsg(int errorCode);

void SetActivePage(int page);
// Shows a page; waits for the next display refresh first, like a wait for the vertical retrace.
void SetVisualPage(int page);
// While held, the screen goes on showing the picture it shows: drawing and page flips change
// the pages but are shown only when the hold ends, at once. For a screen built in several steps
// that must appear whole. Starting graphics ends a hold, and so does closing them.
void HoldDisplay(bool held);
int GetMaxX();
int GetMaxY();
int GetX();
int GetY();

void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void ClearDevice();
void ClearViewPort();

void SetColor(int colour);
int GetColor();
void SetBkColor(int colour);
void SetLineStyle(int style, unsigned pattern, int width);
void SetFillStyle(int pattern, int colour);
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horizontal, int vertical);

void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);

void MoveTo(int x, int y);
void MoveRel(int dx, int dy);
void LineTo(int x, int y);
void LineRel(int dx, int dy);
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void DrawPoly(std::span<const PointType> points);

void Bar(int x1, int y1, int x2, int y2);
void FillPoly(std::span<const PointType> points);
void FillEllipse(int x, int y, int xRadius, int yRadius);

void OutText(std::string_view text);
void OutTextXY(int x, int y, std::string_view text);
int TextWidth(std::string_view text);
int TextHeight(std::string_view text);

unsigned ImageSize(int x1, int y1, int x2, int y2);
void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer);
void PutImage(int x, int y, std::span<const std::uint8_t> buffer, int mode);

}  // namespace ui
