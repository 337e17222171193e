// The signature replayed from its pen points: short steps are drawn, long jumps lift the pen.
#include <cstdlib>

#include "screens/intro_steps.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace screens {
namespace {

// A step longer than this in x or in y is a lift of the pen, not a stroke.
constexpr int kPenLiftThreshold = 10;
// The visible replay's pace: a wait after every point, a longer one where the pen was lifted.
constexpr int kPointDelayMs = 3;
constexpr int kLiftDelayMs = 14 * kPointDelayMs;

}  // namespace

void ReplaySignature(IntroFile& points, bool paced) {
  PenPoint previous = ReadPenPoint(points);
  ui::MoveTo(previous.x, previous.y);
  while (!AtEndOfPoints(points) && !ui::KeyPressedNow()) {
    PenPoint point = ReadPenPoint(points);
    if (std::abs(previous.x - point.x) > kPenLiftThreshold ||
        std::abs(previous.y - point.y) > kPenLiftThreshold) {
      // The pen comes down at the new point: one dot, and a pause as the hand moves.
      ui::PutPixel(point.x, point.y, ui::GetColor());
      if (paced) {
        ui::Delay(kLiftDelayMs);
      }
      ui::MoveTo(point.x, point.y);
    } else {
      ui::LineTo(point.x, point.y);
    }
    if (paced) {
      ui::Delay(kPointDelayMs);
    }
    previous = point;
  }
}

}  // namespace screens
