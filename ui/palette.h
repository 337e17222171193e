// The colours the displays show: the sixteen of a colour display and a monochrome phosphor.
#pragma once

#include <array>
#include <cstdint>

namespace ui {

// The sixteen colours of a colour display by index, 0xRRGGBB.
constexpr std::array<std::uint32_t, 16> kEgaColours = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// A monochrome display's lit pixels: the pale phosphor of a paper-white monitor, unless the
// player chooses the green or the amber of the long-persistence monitors of the period.
constexpr std::uint32_t kPhosphor = 0xE6F2D8;
constexpr std::uint32_t kGreenPhosphor = 0x33FF66;
constexpr std::uint32_t kAmberPhosphor = 0xFFB000;

}  // namespace ui
