// Where two pictures of colour indices of one size differ, compared row by row, and copying
// a part of one into the other.
#pragma once

#include <cstdint>

#include "ui/backend.h"

namespace ui {

// The smallest rectangle holding every pixel of `area` whose index differs between the two
// pictures (`width` pixels a row); empty (width 0) when none does.
FrameArea DifferenceIn(const std::uint8_t* before, const std::uint8_t* after, int width,
                       const FrameArea& area);

// Copies the pixels of `area` from one picture into another (`width` pixels a row).
void CopyArea(const std::uint8_t* from, std::uint8_t* to, int width, const FrameArea& area);

// The frame's changed area cut to the picture, or the whole picture when it is not known.
FrameArea ChangedArea(const Frame& frame);

}  // namespace ui
