// The random generator: a 32-bit linear congruential sequence, seeded from the time of day.
#include <cstdint>

#include "ui/backend.h"
#include "ui/graph.h"
#include "ui/input.h"

namespace ui {
namespace {

std::uint32_t seed = 0;

}  // namespace

void Randomize() {
  Backend* backend = AttachedBackend();
  SetRandSeed(backend != nullptr ? backend->TimeOfDaySeed() : 0);
}

void SetRandSeed(std::uint32_t value) {
  seed = value;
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
