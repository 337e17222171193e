// Where two pictures of colour indices of one size differ, compared row by row.
#pragma once

#include <cstdint>

#include "ui/backend.h"

namespace ui {

// The smallest rectangle holding every pixel of `area` whose index differs between the two
// pictures (`width` pixels a row); empty (width 0) when none does.
FrameArea DifferenceIn(const std::uint8_t* before, const std::uint8_t* after, int width,
                       const FrameArea& area);

}  // namespace ui
