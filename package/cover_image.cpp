// A PNG file's size: its signature, then the header chunk with the width and the height.
#include "package/cover_image.h"

#include <cstdint>

namespace package {

std::optional<ImageSize> PngImageSize(std::string_view bytes) {
  constexpr std::string_view kSignature = "\x89PNG\r\n\x1A\n";
  constexpr std::string_view kHeaderChunk = "\0\0\0\x0DIHDR";
  if (bytes.size() < 24 || !bytes.starts_with(kSignature) ||
      bytes.substr(8, kHeaderChunk.size()) != kHeaderChunk) {
    return std::nullopt;
  }
  auto number = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
    }
    return value;
  };
  std::uint32_t width = number(16);
  std::uint32_t height = number(20);
  if (width == 0 || height == 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF) {
    return std::nullopt;
  }
  return ImageSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace package
