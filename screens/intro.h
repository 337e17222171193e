// The opening sequence: the replayed signature, four sliding pictures, the panel with the
// painted numeral 4 and the flashing subtitle, ended by one key.
#pragma once

namespace screens {

// Runs the whole sequence from the story's potpis.avd and pic1.avd (pic1herc.avd when mono).
// A key skips every later step and is read at the end. Leaves the picture on the screen.
void RunIntro(bool mono);

}  // namespace screens
