// The size an SVG picture declares on its root element, read before anything renders it, so
// that a picture larger than avd reads is refused before the renderer spends memory on it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace avd {

// A size in pixels, as the renderer gives the picture.
struct SvgSize {
  double width = 0;
  double height = 0;
};

// The size the renderer gives the picture: the root's width and height (px, pt, pc, mm, cm, in,
// em or ex at 96 pixels an inch, the font 12 pixels high); where one of them is missing or in
// percent, the viewBox's, in its shape; nothing when the root declares no size (the renderer
// would then measure what the picture draws) or is no <svg>.
std::optional<SvgSize> DeclaredSvgSize(std::string_view svg);

// Why the SVG picture is not rendered: it is no SVG picture, declares no size, or declares more
// than kLargestImageSide pixels a side or kLargestImagePixels in all; nothing when it may be.
std::optional<std::string> SvgSizeMistake(std::string_view svg);

}  // namespace avd
