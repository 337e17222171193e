// The 64-bit FNV-1a hash, which names play folders and fingerprints stories: quick, and the same
// on every machine, which is all either needs (neither stands against someone who tries).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace play {

inline constexpr std::uint64_t kFnvStart = 0xCBF29CE484222325ULL;

// HASH with BYTES mixed in.
inline void FnvMix(std::uint64_t& hash, std::string_view bytes) {
  for (unsigned char byte : bytes) {
    hash = (hash ^ byte) * 0x100000001B3ULL;
  }
}

// The last DIGITS hexadecimal digits of VALUE, in small letters.
inline std::string HexDigits(std::uint64_t value, int digits) {
  std::string text;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
    text += "0123456789abcdef"[(value >> shift) & 15];
  }
  return text;
}

}  // namespace play
