// PNG files to RGBA through libpng's simplified reading interface, which converts every colour
// type and depth.
#include "tools/avd/intro/picture_png.h"

#include <png.h>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <cstdint>
#include <new>

namespace avd {

namespace {

// The reason an image of this header is refused, or nothing.
std::optional<std::string> SizeMistake(const png_image& image) {
  if (image.width > kLargestImageSide || image.height > kLargestImageSide ||
      std::uint64_t{image.width} * image.height > kLargestImagePixels) {
    return "the image is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
           " pixels, more than the " + std::to_string(kLargestImageSide) + " a side and " +
           std::to_string(kLargestImagePixels) + " in all that avd reads";
  }
  return std::nullopt;
}

// Whether the file starts as every PNG file does.
bool HasPngSignature(const std::string& path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                        &std::fclose);
  png_byte start[8] = {};
  return file != nullptr && std::fread(start, 1, sizeof start, file.get()) == sizeof start &&
         png_sig_cmp(start, 0, sizeof start) == 0;
}

// Opens the file and reads its header; the reason when that fails.
std::optional<std::string> BeginRead(const std::string& path, png_image& image) {
  if (!HasPngSignature(path)) {
    return "not a PNG image";
  }
  image = png_image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    std::string message = image.message;
    png_image_free(&image);
    return message.empty() ? "not a PNG image" : message;
  }
  if (std::optional<std::string> mistake = SizeMistake(image)) {
    png_image_free(&image);
    return mistake;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> PngMistake(const std::string& path) {
  png_image image{};
  std::optional<std::string> mistake = BeginRead(path, image);
  if (!mistake) {
    png_image_free(&image);
  }
  return mistake;
}

std::optional<RgbaImage> ReadPng(const std::string& path, std::string& error) {
  png_image image{};
  if (std::optional<std::string> mistake = BeginRead(path, image)) {
    error = *mistake;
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
