// Packing 101 x 121 index pictures into bit-plane blocks.
#include "tools/avd/intro/picture_block.h"

namespace avd {
namespace {

// Builds a block as header, bit-plane rows and spare bytes, appended in that order to one string.
// PictureBlockSize computes the same total from the same constants, so a layout change must reach
// both functions.
constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kSpareBytes = 2;
// Rounds up: 101 pixels fill 12 bytes and leave 5 pixels for a 13th.
constexpr std::size_t kStripBytes = (kPictureWidth + 7) / 8;

void PutWord(std::string& bytes, int value) {
  bytes += static_cast<char>(value & 0xFF);
  bytes += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

std::size_t PictureBlockSize(int planes) {
  return kHeaderBytes + kStripBytes * planes * kPictureHeight + kSpareBytes;
}

// The span must hold at least 101 * 121 = 12221 indices; its size is not checked.
std::string PictureBlock(std::span<const std::uint8_t> indices, int planes) {
  std::string bytes;
  bytes.reserve(PictureBlockSize(planes));
  PutWord(bytes, kPictureWidth - 1);
  PutWord(bytes, kPictureHeight - 1);
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* row = indices.data() + static_cast<std::size_t>(y) * kPictureWidth;
    for (int plane = planes - 1; plane >= 0; --plane) {
      for (std::size_t byte = 0; byte < kStripBytes; ++byte) {
        unsigned bits = 0;
        for (int bit = 0; bit < 8; ++bit) {
          std::size_t x = byte * 8 + bit;
          // In the last byte x runs up to 103; the test keeps it from reading into the next row,
          // or past the end on the last one.
          unsigned set = x < kPictureWidth ? (row[x] >> plane) & 1 : 0;
          bits |= set << (7 - bit);
        }
        bytes += static_cast<char>(bits);
      }
    }
  }
  bytes.append(kSpareBytes, '\0');
  return bytes;
}

}  // namespace avd
