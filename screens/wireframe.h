// The ending's animation: the word VRAN as extruded block letters in wireframe, seen by a camera
// that glides past it, drawn on the hidden page and shown frame by frame.
#pragma once

#include <array>
#include <cstdint>

#include "screens/wireframe_letters.h"

namespace screens {

// A projected point on the screen; points off the screen keep their coordinates.
struct ScreenPoint {
  std::int16_t x = 0;
  std::int16_t y = 0;
  friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// The projected front and back outlines of every letter, vertex by vertex.
struct WordProjection {
  std::array<std::array<ScreenPoint, kMaxLetterVertices>, kWordLetters> front{};
  std::array<std::array<ScreenPoint, kMaxLetterVertices>, kWordLetters> back{};
  friend bool operator==(const WordProjection&, const WordProjection&) = default;
};

// The three generations of projections the animation keeps for the whole run: the frame just
// drawn, the one drawn two frames earlier (what the page about to be drawn shows) and a copy
// taken while the two are rotated. All start zeroed.
struct WireframeFrames {
  WordProjection current;
  WordProjection previous;
  WordProjection scratch;
};

// Direction of the vector (dx, dy), counter-clockwise from +x, in [0, 2 pi).
double BearingAngle(double dx, double dy);

// The screen point of world point (px, py, pz) seen from the camera at (cx, cy, cz) looking
// along `heading`: 60 degrees across on 640 columns, 30 degrees high on 350 rows. Points behind
// the camera are mirrored and thrown far above or below the screen.
ScreenPoint ProjectPoint(double px, double py, double pz, double cx, double cy, double cz,
                         double heading);

// Draws every letter from the current projection in this colour.
void DrawWireWord(const WireframeFrames& frames, int colour);

// Runs the first or the second part of the animation; returns when the part is done or as soon
// as a key is waiting, leaving the key unread.
void RunWireframe(WireframeFrames& frames, bool firstPart, bool mono);

}  // namespace screens
