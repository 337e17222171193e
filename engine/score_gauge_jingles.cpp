// The speaker jingles of a score change: rising for a gain, falling for a loss.
#include "engine/score_gauge.h"
#include "ui/input.h"

namespace engine {
namespace {

constexpr int kToneMilliseconds = 150;

// Each tone sounds for its delay; the next one replaces it without a gap.
void PlayTone(int hertz) {
  ui::Sound(hertz);
  ui::Delay(kToneMilliseconds);
}

// Three times the pair, then the closing tone, then the speaker off.
void PlayJingle(bool soundOn, int first, int second, int closing) {
  if (!soundOn) {
    return;
  }
  for (int repeat = 0; repeat < 3; ++repeat) {
    PlayTone(first);
    PlayTone(second);
  }
  PlayTone(closing);
  ui::NoSound();
}

}  // namespace

void PlayRisingJingle(bool soundOn) {
  PlayJingle(soundOn, 300, 500, 700);
}

void PlayFallingJingle(bool soundOn) {
  PlayJingle(soundOn, 500, 300, 100);
}

}  // namespace engine
