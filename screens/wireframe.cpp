// The ending's wireframe animation: projection, drawing of the word and the two camera paths.
#include "screens/wireframe.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "screens/wireframe_letters.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace screens {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHeading = kPi / 2;  // looking along +y, straight at the front faces
constexpr double kFrontPlane = 300;
constexpr double kBackPlane = kFrontPlane + 25;
constexpr double kCameraHeight = 10;
// The upper and lower edges of the view, measured from the vertical (75 and 105 degrees).
constexpr double kUpperEdge = 1.3089969390;
constexpr double kLowerEdge = 1.8325957146;

// The original drew frames as fast as the machine allowed; with only the retrace wait of each
// page flip today's machines would race through it, so each frame is held to give about 16
// frames a second, the pace of a period PC.
constexpr int kFrameDelayMillis = 50;

// Rounds half away from zero into 16 bits; values beyond the range (never reached by the
// animation) stay at its ends instead of wrapping.
std::int16_t ToScreen(double value) {
  double rounded = std::round(value);
  if (std::isnan(rounded)) {
    return 0;
  }
  return static_cast<std::int16_t>(std::clamp(rounded, -32768.0, 32767.0));
}

// Draws the closed loop of points first .. end - 1.
void DrawLoop(const std::array<ScreenPoint, kMaxLetterVertices>& points, int first, int end) {
  if (first >= end) {
    return;
  }
  ui::MoveTo(points[first].x, points[first].y);
  for (int i = first + 1; i < end; ++i) {
    ui::LineTo(points[i].x, points[i].y);
  }
  ui::LineTo(points[first].x, points[first].y);
}

void DrawOutline(const LetterOutline& outline,
                 const std::array<ScreenPoint, kMaxLetterVertices>& points) {
  DrawLoop(points, 0, outline.innerStart);
  DrawLoop(points, outline.innerStart, outline.vertexCount);
}

// Projects every vertex of every letter, front then back, seen from (cameraX, cameraY).
void ProjectWord(WordProjection& projection, double cameraX, double cameraY) {
  for (int letter = 0; letter < kWordLetters; ++letter) {
    const LetterOutline& outline = kWordOutlines[letter];
    double left = kLetterPitch * letter;
    for (int v = 0; v < outline.vertexCount; ++v) {
      const LetterVertex& vertex = outline.vertices[v];
      projection.front[letter][v] = ProjectPoint(left + vertex.a, kFrontPlane, vertex.b, cameraX,
                                                 cameraY, kCameraHeight, kHeading);
    }
    for (int v = 0; v < outline.vertexCount; ++v) {
      const LetterVertex& vertex = outline.vertices[v];
      projection.back[letter][v] = ProjectPoint(left + vertex.a, kBackPlane, vertex.b, cameraX,
                                                cameraY, kCameraHeight, kHeading);
    }
  }
}

// One frame on page `page`: erases (when asked) what the page shows, that is the projection of
// two frames ago, draws the new one and shows the page.
void DrawFrame(WireframeFrames& frames, int page, double cameraX, double cameraY, bool erase,
               int colour) {
  ui::SetActivePage(page);
  frames.scratch = frames.current;
  frames.current = frames.previous;
  if (erase) {
    DrawWireWord(frames, 0);
  }
  frames.previous = frames.scratch;
  ProjectWord(frames.current, cameraX, cameraY);
  DrawWireWord(frames, colour);
  ui::SetVisualPage(page);
  ui::Delay(kFrameDelayMillis);
}

}  // namespace

double BearingAngle(double dx, double dy) {
  if (dx == 0) {
    return dy >= 0 ? kPi / 2 : 3 * kPi / 2;
  }
  double alpha = std::atan(std::fabs(dy / dx));
  if (dx > 0) {
    return dy >= 0 ? alpha : 2 * kPi - alpha;
  }
  return dy >= 0 ? kPi - alpha : kPi + alpha;
}

ScreenPoint ProjectPoint(double px, double py, double pz, double cx, double cy, double cz,
                         double heading) {
  double d = heading - BearingAngle(px - cx, py - cy);
  bool behind = std::fabs(d) > kPi / 2;
  if (behind) {
    d += kPi;
    if (d > kPi) {
      d -= 2 * kPi;
    }
  }
  ScreenPoint point;
  double ground = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
  if (ground > 0) {
    // Ten units per degree on a 600-unit strip centred on 300, scaled to 640 columns.
    point.x = ToScreen(((d * 180 / kPi) * 10 + 300) * 640 / 600);
    double top = cz + ground / std::tan(kUpperEdge);
    double bottom = cz + ground / std::tan(kLowerEdge);
    point.y = ToScreen(350 / (top - bottom) * (top - pz));
  }
  if (behind) {
    point.x = ToScreen(640 - point.x);
    point.y = ToScreen(pz < cz ? 2100 - point.y : point.y - 1750);
  }
  return point;
}

void DrawWireWord(const WireframeFrames& frames, int colour) {
  ui::SetColor(colour);
  for (int letter = 0; letter < kWordLetters; ++letter) {
    const LetterOutline& outline = kWordOutlines[letter];
    const auto& front = frames.current.front[letter];
    const auto& back = frames.current.back[letter];
    DrawOutline(outline, front);
    DrawOutline(outline, back);
    for (int v = 0; v < outline.vertexCount; ++v) {
      ui::Line(front[v].x, front[v].y, back[v].x, back[v].y);
    }
  }
}

// The first part moves the camera from (67, 2) to (111, 46), right and towards the word; the
// second from (112, 43) to (302, -147), right and away. Steps go up by 2 before each frame.
void RunWireframe(WireframeFrames& frames, bool firstPart, bool mono) {
  int colour = mono ? 15 : 1;
  ui::SetColor(colour);
  ui::SetVisualPage(1);
  int page = 0;
  int step = firstPart ? 65 : 110;
  int lastStart = firstPart ? 110 : 300;
  while (step <= lastStart && !ui::KeyPressedNow()) {
    step += 2;
    double cameraY = firstPart ? step - 65 : 155 - step;
    // The first part's first two frames would erase projections its pages never showed.
    bool erase = !firstPart || step >= 71;
    DrawFrame(frames, page, step, cameraY, erase, colour);
    page = 1 - page;
  }
}

}  // namespace screens
