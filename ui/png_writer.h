// Writes pictures of colour indices as PNG files.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

namespace ui {

// Writes width x height indices, each shown through the palette (0xRRGGBB), as an RGB PNG.
// Returns false (and writes nothing usable) when the file cannot be written.
bool WriteIndexedPng(const std::string& path, std::span<const std::uint8_t> pixels, int width,
                     int height, const std::array<std::uint32_t, 16>& palette);

// Writes page 0 or 1 of the open graphics device as it would show on the screen now.
bool WritePagePng(const std::string& path, int page);

}  // namespace ui
