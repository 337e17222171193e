// Spreading the bits of a 64-bit value over the whole word.
#pragma once

#include <cstdint>

namespace ui {

// SplitMix64's finaliser: every bit of the result depends on every bit of `z`.
inline std::uint64_t Mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58'476D'1CE4'E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D0'49BB'1331'11EBULL;
  return z ^ (z >> 31);
}

}  // namespace ui
