// PNG files to RGBA through libpng's simplified reading interface, which converts every colour
// type and depth.
#include "tools/avd/intro/picture_png.h"

#include <png.h>

#include <cstddef>
#include <new>

namespace avd {

std::optional<RgbaImage> ReadPng(const std::string& path, std::string& error) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    error = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  // A 16-bit image that says nothing of its gamma is taken as sRGB like an 8-bit one, not as
  // linear light (which would come out much too bright).
  image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  RgbaImage result;
  result.width = static_cast<int>(image.width);
  result.height = static_cast<int>(image.height);
  try {
    result.pixels.resize(std::size_t{4} * image.width * image.height);
  } catch (const std::bad_alloc&) {
    error = "the image is too large (" + std::to_string(image.width) + " x " +
            std::to_string(image.height) + ")";
    png_image_free(&image);
    return std::nullopt;
  }
  if (png_image_finish_read(&image, nullptr, result.pixels.data(), 0, nullptr) == 0) {
    error = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return result;
}

}  // namespace avd
