// The cover of a story package: a PNG image, whose size the iFiction record states.
#pragma once

#include <optional>
#include <string_view>

namespace package {

struct ImageSize {
  int width = 0;
  int height = 0;
};

// The width and height a PNG file's header gives, or nothing for bytes that are no PNG file.
std::optional<ImageSize> PngImageSize(std::string_view bytes);

}  // namespace package
