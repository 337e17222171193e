// The random generator: a 32-bit linear congruential sequence, seeded from the time of day
// through a mix of the seed.
#include <cstdint>

#include "ui/backend.h"
#include "ui/bit_mix.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace ui {
namespace {

std::uint32_t seed = 0;

// The seed spread over the whole state once (the 64-bit finaliser of SplitMix64), so that
// nearby seeds, and clock seeds a few seconds apart, start unrelated sequences.
std::uint32_t MixedSeed(std::uint32_t value) {
  return static_cast<std::uint32_t>(Mix64(value + 0x9E37'79B9'7F4A'7C15ULL) >> 32);
}

}  // namespace

void Randomize() {
  Backend* backend = AttachedBackend();
  SetRandSeed(backend != nullptr ? backend->TimeOfDaySeed() : 0);
}

void SetRandSeed(std::uint32_t value) {
  seed = MixedSeed(value);
}

int Random(int range) {
  if (range <= 0) {
    return 0;
  }
  seed = seed * 1664525u + 1013904223u;
  // The high bits of the sequence are the well-mixed ones: scale them into the range.
  return static_cast<int>((static_cast<std::uint64_t>(seed) * static_cast<std::uint32_t>(range)) >>
                          32);
}

}  // namespace ui
