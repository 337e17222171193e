// The intro's picture blocks: 101 x 121 images in the graphics layer's image layout, four to a
// picture file, and where the intro's finished row shows them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace avd {

constexpr int kPictureWidth = 101;
constexpr int kPictureHeight = 121;
constexpr int kPicturesPerFile = 4;
constexpr int kColourPlanes = 4;
constexpr int kMonoPlanes = 1;

// The top-left corners of blocks 0..3 in the intro's finished row.
constexpr std::array<int, kPicturesPerFile> kRowX = {118, 226, 334, 448};
constexpr int kRowY = 100;

// Bytes of one block: 6298 with four planes, 1579 with one.
std::size_t PictureBlockSize(int planes);

// A block of width x height indices (rows top first): width − 1 and height − 1 as 16-bit
// little-endian numbers, then each row as one strip of 13 bytes per plane, plane 3 first
// (planes 3..0 with four, the lit bit with one), leftmost pixel in the most significant bit,
// bits past pixel 100 clear; then two spare zero bytes.
std::string PictureBlock(std::span<const std::uint8_t> indices, int planes);

}  // namespace avd
