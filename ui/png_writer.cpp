// PNG screenshots of colour-index pictures, through libpng and the file service.
#include "ui/png_writer.h"

#include <png.h>

#include <string>
#include <vector>

#include "ui/files.h"
#include "ui/graph_state.h"

namespace ui {
namespace {

// Turns a picture of colour indices into an RGB PNG built wholly in memory, then hands the
// finished bytes to ReplaceWholeFile. The encoder pushes its output through AppendBytes into a
// string, and a libpng error jumps back to the setjmp point, so a failed encoding never reaches
// the file. Saving a page checks the device and page number first, then goes the same way with the
// palette now in force.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

}  // namespace

bool WriteIndexedPng(const std::string& path, std::span<const std::uint8_t> pixels, int width,
                     int height, const std::array<std::uint32_t, 16>& palette) {
  // The product is taken in size_t, so large sizes do not overflow an int; a span longer than the
  // picture is accepted and its tail ignored.
  if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // A null info stands for either creation failing.
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  // The file is made in memory and replaces the named one whole, by the file service's rule.
  std::string bytes;
  png_set_write_fn(png, &bytes, AppendBytes, nullptr);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The mask keeps the lookup inside the sixteen entries: index 18 reads colour 2.
      std::uint32_t rgb = palette[pixels[static_cast<std::size_t>(y) * width + x] & 15];
      png_byte* out = &row[static_cast<std::size_t>(x) * 3];
      // The casts keep the low eight bits, so 0xAA5500 becomes AA, 55, 00.
      out[0] = static_cast<png_byte>(rgb >> 16);
      out[1] = static_cast<png_byte>(rgb >> 8);
      out[2] = static_cast<png_byte>(rgb);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return ReplaceWholeFile(path, bytes) == 0;
}

bool WritePagePng(const std::string& path, int page) {
  const GraphicsState& g = Device();
  // The page is checked before it is used as an array index.
  if (g.width == 0 || (page != 0 && page != 1)) {
    return false;
  }
  return WriteIndexedPng(path, g.pages[static_cast<std::size_t>(page)], g.width, g.height,
                         CurrentPalette(g));
}

}  // namespace ui
