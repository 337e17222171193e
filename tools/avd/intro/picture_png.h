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

// Reads a PNG file; on failure returns nothing and puts the reason in `error`.
std::optional<RgbaImage> ReadPng(const std::string& path, std::string& error);

}  // namespace avd
