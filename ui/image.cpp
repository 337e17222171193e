// Saving rectangles of the screen into byte buffers and putting them back, in bit planes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "ui/graph.h"
#include "ui/graph_state.h"

namespace ui {
namespace {

// Buffer layout: width − 1 and height − 1 (16-bit little-endian), then each pixel row, top first,
// as one strip of bits per plane, highest plane first, most significant bit leftmost; then two
// spare bytes.
constexpr std::size_t kHeaderBytes = 4;
constexpr std::size_t kSpareBytes = 2;

constexpr int kXorPut = 1;
constexpr int kOrPut = 2;
constexpr int kAndPut = 3;
constexpr int kNotPut = 4;

// Colour displays keep four planes; Hercules one, a set bit meaning pixel 1.
int Planes(const GraphicsState& g) {
  return g.onePlane ? 1 : 4;
}

std::size_t StripBytes(std::int64_t width) {
  return static_cast<std::size_t>((width + 7) / 8);
}

// Eight pixels, one per byte, travel as one 64-bit word (pixel i in byte i) so that a plane's
// eight bits are split off or gathered in a few operations.
constexpr std::uint64_t kLowBits = 0x0101010101010101;

std::uint64_t Load8(const std::uint8_t* pixels) {
  std::uint64_t word = 0;
  for (int i = 7; i >= 0; --i) {
    word = word << 8 | pixels[i];
  }
  return word;
}

void Store8(std::uint64_t word, std::uint8_t* pixels) {
  for (int i = 0; i < 8; ++i) {
    pixels[i] = static_cast<std::uint8_t>(word >> (8 * i));
  }
}

// The byte of a plane: bit 0 of each pixel's byte, pixel 0 as the most significant bit. The
// multiplier moves bit 8i to bit 63 − i; no two products meet, so nothing carries.
std::uint8_t GatherBits(std::uint64_t lowBits) {
  return static_cast<std::uint8_t>((lowBits * 0x8040201008040201) >> 56);
}

// The inverse: byte i of the result is bit 7 − i of `bits`.
constexpr std::array<std::uint64_t, 256> MakeSpread() {
  std::array<std::uint64_t, 256> table{};
  for (unsigned bits = 0; bits < 256; ++bits) {
    for (int i = 0; i < 8; ++i) {
      table[bits] |= static_cast<std::uint64_t>((bits >> (7 - i)) & 1) << (8 * i);
    }
  }
  return table;
}
constexpr std::array<std::uint64_t, 256> kSpread = MakeSpread();

// Reads screen row sy from sx into the first `width` pixels; pixels off the screen, and the
// padding after `width`, read as 0.
void ReadRow(const GraphicsState& g, std::int64_t sy, std::int64_t sx, std::int64_t width,
             std::vector<std::uint8_t>& pixels) {
  std::fill(pixels.begin(), pixels.end(), 0);
  if (sy < 0 || sy >= g.height) {
    return;
  }
  const std::uint8_t* row = g.pages[g.activePage].data() + sy * g.width;
  std::int64_t first = std::max<std::int64_t>(0, -sx);
  std::int64_t last = std::min<std::int64_t>(width, g.width - sx);  // exclusive
  if (first < last) {
    std::copy(row + sx + first, row + sx + last, pixels.begin() + first);
  }
}

std::uint8_t Combine(int mode, std::uint8_t old, std::uint8_t image, std::uint8_t mask) {
  switch (mode) {
    case kXorPut:
      return old ^ image;
    case kOrPut:
      return old | image;
    case kAndPut:
      return old & image;
    case kNotPut:
      return static_cast<std::uint8_t>(~image & mask);
    default:
      return image;
  }
}

// Writes one decoded row at screen row sy from sx, cut to the drawable area.
void PutRow(GraphicsState& g, const ScreenArea& area, std::int64_t sy, std::int64_t sx,
            const std::vector<std::uint8_t>& pixels, std::int64_t count, int mode) {
  if (sy < area.y1 || sy > area.y2) {
    return;
  }
  std::int64_t first = std::max<std::int64_t>(sx, area.x1);
  std::int64_t last = std::min<std::int64_t>(sx + count - 1, area.x2);
  std::uint8_t* row = g.pages[g.activePage].data() + sy * g.width;
  std::uint8_t mask = g.onePlane ? 1 : 15;
  if (first > last) {
    return;
  }
  const std::uint8_t* source = pixels.data() + (first - sx);
  if (mode == kCopyPut) {
    std::copy(source, source + (last - first + 1), row + first);
    return;
  }
  for (std::int64_t x = first; x <= last; ++x) {
    row[x] = Combine(mode, row[x], *source++, mask);
  }
}

}  // namespace

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  std::int64_t width = std::abs(static_cast<std::int64_t>(x2) - x1) + 1;
  std::int64_t height = std::abs(static_cast<std::int64_t>(y2) - y1) + 1;
  auto bytes = kHeaderBytes +
               static_cast<std::size_t>(height) * Planes(Device()) * StripBytes(width) +
               kSpareBytes;
  return static_cast<unsigned>(bytes);
}

void GetImage(int x1, int y1, int x2, int y2, std::span<std::uint8_t> buffer) {
  const GraphicsState& g = Device();
  std::int64_t left = static_cast<std::int64_t>(std::min(x1, x2)) + g.viewPort.x1;
  std::int64_t top = static_cast<std::int64_t>(std::min(y1, y2)) + g.viewPort.y1;
  std::int64_t width = std::abs(static_cast<std::int64_t>(x2) - x1) + 1;
  std::int64_t height = std::abs(static_cast<std::int64_t>(y2) - y1) + 1;
  const std::uint8_t header[kHeaderBytes] = {
      static_cast<std::uint8_t>(width - 1), static_cast<std::uint8_t>((width - 1) >> 8),
      static_cast<std::uint8_t>(height - 1), static_cast<std::uint8_t>((height - 1) >> 8)};
  std::copy_n(header, std::min(kHeaderBytes, buffer.size()), buffer.begin());
  int planes = Planes(g);
  std::size_t strip = StripBytes(width);
  std::size_t offset = kHeaderBytes;
  std::vector<std::uint8_t> pixels(strip * 8);
  for (std::int64_t row = 0; row < height && offset < buffer.size(); ++row) {
    ReadRow(g, top + row, left, width, pixels);
    for (std::size_t byte = 0; byte < strip; ++byte) {
      std::uint64_t eight = Load8(&pixels[byte * 8]);
      for (int s = 0; s < planes; ++s) {
        std::size_t at = offset + s * strip + byte;
        if (at < buffer.size()) {
          buffer[at] = GatherBits((eight >> (planes - 1 - s)) & kLowBits);
        }
      }
    }
    offset += planes * strip;
  }
  for (std::size_t i = 0; i < kSpareBytes && offset + i < buffer.size(); ++i) {
    buffer[offset + i] = 0;
  }
}

void PutImage(int x, int y, std::span<const std::uint8_t> buffer, int mode) {
  GraphicsState& g = Device();
  ScreenArea area = DrawableArea(g);
  if (buffer.size() < kHeaderBytes || mode < kCopyPut || mode > kNotPut || IsEmpty(area)) {
    return;
  }
  std::int64_t width = (buffer[0] | buffer[1] << 8) + 1;
  std::int64_t height = (buffer[2] | buffer[3] << 8) + 1;
  std::int64_t left = static_cast<std::int64_t>(x) + g.viewPort.x1;
  std::int64_t top = static_cast<std::int64_t>(y) + g.viewPort.y1;
  int planes = Planes(g);
  std::size_t strip = StripBytes(width);
  std::vector<std::uint8_t> pixels(strip * 8);
  bool drawn = false;
  for (std::int64_t row = 0; row < height; ++row) {
    std::size_t rowStart = kHeaderBytes + static_cast<std::size_t>(row) * planes * strip;
    // A pixel needs its bit in every plane; the lowest plane's strip comes last.
    std::size_t lastStrip = rowStart + (planes - 1) * strip;
    if (lastStrip >= buffer.size()) {
      break;
    }
    std::int64_t sy = top + row;
    if (sy < area.y1 || sy > area.y2) {
      continue;
    }
    std::int64_t count =
        std::min<std::int64_t>(width, static_cast<std::int64_t>(buffer.size() - lastStrip) * 8);
    auto bytes = static_cast<std::size_t>((count + 7) / 8);
    for (std::size_t byte = 0; byte < bytes; ++byte) {
      std::uint64_t eight = 0;  // highest plane first, as the strips come
      for (int s = 0; s < planes; ++s) {
        eight = eight << 1 | kSpread[buffer[rowStart + s * strip + byte]];
      }
      Store8(eight, &pixels[byte * 8]);
    }
    PutRow(g, area, sy, left, pixels, count, mode);
    drawn = true;
  }
  if (drawn) {
    // The image's box cut to the area holds every pixel written.
    MarkDrawn(g, {static_cast<int>(std::max<std::int64_t>(left, area.x1)),
                  static_cast<int>(std::max<std::int64_t>(top, area.y1)),
                  static_cast<int>(std::min<std::int64_t>(left + width - 1, area.x2)),
                  static_cast<int>(std::min<std::int64_t>(top + height - 1, area.y2))});
  }
}

}  // namespace ui
