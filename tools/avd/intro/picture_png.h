// Reading PNG images of any kind (palette, grey, 16-bit, with or without alpha) as 8-bit RGBA.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace avd {

// An image of rows top first, four bytes a pixel: red, green, blue (sRGB) and alpha, not
// premultiplied.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};

// The largest image read: each side at most 8192 pixels, and 16 million pixels in all (64 MB of
// RGBA); a larger one is refused before its pixels are allocated.
constexpr std::uint32_t kLargestImageSide = 8192;
constexpr std::uint64_t kLargestImagePixels = 16 * 1024 * 1024;

// Why the file cannot be read as a PNG image of an acceptable size, from its header alone; nothing
// when it can.
std::optional<std::string> PngMistake(const std::string& path);

// Reads a PNG file; on failure returns nothing and puts the reason in `error`.
std::optional<RgbaImage> ReadPng(const std::string& path, std::string& error);

}  // namespace avd
