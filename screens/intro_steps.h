// The steps of the intro, in the order RunIntro plays them. Each step that a waiting key skips
// tests for it where the sequence fixes, and never takes the key.
#pragma once

#include "screens/intro_file.h"

namespace screens {

// The colour the signature and the panel's lower and right edges are drawn in.
inline int IntroPenColour(bool mono) {
  return mono ? 15 : 1;
}

// Replays the signature from the file's first point into the active page in the drawing colour
// and line style in force, until the points end or a key is waiting. Paced, it waits after every
// point as if written by hand; otherwise it draws at once.
void ReplaySignature(IntroFile& points, bool paced);

// Slides the four pictures into their row on both pages, unless a key is waiting. Closes the
// picture file at the end. Mono pictures hold one plane, widened where the display keeps four.
void SlidePictures(IntroFile pictures, bool mono);

// Draws the framed panel and paints the numeral 4 into it, on page 1 in view, then on page 0.
void DrawPanel(bool mono);

// Flashes the subtitle under the panel, alternating the pages, until a key is waiting.
void FlashSubtitle(bool mono);

}  // namespace screens
