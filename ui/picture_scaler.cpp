// Sharp scaling of a picture of colour indices into the 4:3 box of a window.
#include "ui/picture_scaler.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ui {
namespace {

AxisTap PureTap(int source) {
  return AxisTap{source, kFullWeight};
}

// A tap from `source` with `weight` rounded to whole parts; a weight that rounds to all or
// nothing becomes a pure tap, so blends appear only where both pixels really show.
AxisTap BlendTap(int source, std::int64_t weightNumerator, std::int64_t denominator) {
  const int weight =
      static_cast<int>((weightNumerator * kFullWeight + denominator / 2) / denominator);
  if (weight >= kFullWeight) {
    return PureTap(source);
  }
  if (weight <= 0) {
    return PureTap(source + 1);
  }
  return AxisTap{source, weight};
}

// Enlarging: output pixel o covers source span [o * s / n, (o + 1) * s / n), in whole numbers
// scaled by n; it is pure unless a source pixel boundary falls inside the span.
AxisTap CoverageTap(std::int64_t output, std::int64_t sourceSize, std::int64_t outputSize) {
  const std::int64_t start = output * sourceSize;
  const std::int64_t end = start + sourceSize;
  const std::int64_t source = start / outputSize;
  const std::int64_t boundary = (source + 1) * outputSize;
  if (end <= boundary) {
    return PureTap(static_cast<int>(source));
  }
  return BlendTap(static_cast<int>(source), boundary - start, sourceSize);
}

// Shrinking: linear between the two source pixels around the output pixel's centre.
AxisTap LinearTap(std::int64_t output, std::int64_t sourceSize, std::int64_t outputSize) {
  const std::int64_t denominator = 2 * outputSize;
  const std::int64_t position = (2 * output + 1) * sourceSize - outputSize;
  if (position <= 0) {
    return PureTap(0);
  }
  const std::int64_t source = position / denominator;
  if (source >= sourceSize - 1) {
    return PureTap(static_cast<int>(sourceSize - 1));
  }
  return BlendTap(static_cast<int>(source), denominator - position % denominator, denominator);
}

int LastSource(const AxisTap& tap) {
  return tap.weight == kFullWeight ? tap.source : tap.source + 1;
}

// The outputs [first, last) whose taps read any source in [sourceFirst, sourceLast).
void TouchedOutputs(const std::vector<AxisTap>& taps, int sourceFirst, int sourceLast, int& first,
                    int& last) {
  const int count = static_cast<int>(taps.size());
  first = 0;
  while (first < count && LastSource(taps[first]) < sourceFirst) {
    ++first;
  }
  last = first;
  while (last < count && taps[last].source < sourceLast) {
    ++last;
  }
}

// out = upper * weight + lower * (kFullWeight - weight), channel by channel; the same sums as
// BlendColours, four pixels at a time where the processor can.
void BlendRows(const std::uint32_t* upper, const std::uint32_t* lower, std::uint32_t* out,
               int count, int weight) {
  int done = 0;
#if defined(__SSE2__)
  const __m128i upperWeight = _mm_set1_epi16(static_cast<short>(weight));
  const __m128i lowerWeight = _mm_set1_epi16(static_cast<short>(kFullWeight - weight));
  const __m128i zero = _mm_setzero_si128();
  for (; done + 4 <= count; done += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + done));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + done));
    const __m128i low =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), upperWeight),
                                     _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), lowerWeight)),
                       8);
    const __m128i high =
        _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), upperWeight),
                                     _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), lowerWeight)),
                       8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), _mm_packus_epi16(low, high));
  }
#endif
  for (; done < count; ++done) {
    out[done] = BlendColours(upper[done], lower[done], weight);
  }
}

// Two horizontally scaled source rows, reused while the output rows walk down the picture.
class RowCache {
 public:
  RowCache(PictureScaler& scaler, const std::uint8_t* pixels,
           const std::array<std::uint32_t, 16>& colours, int firstColumn, int lastColumn)
      : scaler_(scaler),
        pixels_(pixels),
        colours_(colours),
        firstColumn_(firstColumn),
        lastColumn_(lastColumn) {
    const std::size_t width = static_cast<std::size_t>(scaler.box.width);
    scaler.scratch.resize(2 * width);
    slots_[0] = scaler.scratch.data();
    slots_[1] = scaler.scratch.data() + width;
  }

  const std::uint32_t* Row(int source) {
    for (int slot = 0; slot < 2; ++slot) {
      if (slotSources_[slot] == source) {
        return slots_[slot];
      }
    }
    // Rows are asked for in order, so the slot holding the lower row is the one done with.
    const int slot = slotSources_[0] <= slotSources_[1] ? 0 : 1;
    Fill(slots_[slot], source);
    slotSources_[slot] = source;
    return slots_[slot];
  }

 private:
  void Fill(std::uint32_t* row, int source) {
    const std::uint8_t* indices =
        pixels_ + static_cast<std::size_t>(source) * static_cast<std::size_t>(scaler_.sourceWidth);
    const AxisTap* taps = scaler_.columns.data();
    for (int column = firstColumn_; column < lastColumn_; ++column) {
      const AxisTap& tap = taps[column];
      std::uint32_t colour = colours_[indices[tap.source] & 15];
      if (tap.weight != kFullWeight) {
        colour = BlendColours(colour, colours_[indices[tap.source + 1] & 15], tap.weight);
      }
      row[column] = colour;
    }
  }

  PictureScaler& scaler_;
  const std::uint8_t* pixels_;
  const std::array<std::uint32_t, 16>& colours_;
  int firstColumn_;
  int lastColumn_;
  std::uint32_t* slots_[2] = {nullptr, nullptr};
  int slotSources_[2] = {-1, -1};
};

}  // namespace

PixelRect FitPictureBox(int windowWidth, int windowHeight) {
  PixelRect box;
  if (windowWidth <= 0 || windowHeight <= 0) {
    return box;
  }
  if (static_cast<std::int64_t>(windowWidth) * 3 >= static_cast<std::int64_t>(windowHeight) * 4) {
    box.height = windowHeight;
    box.width = std::min(windowWidth, (windowHeight * 4 + 1) / 3);
  } else {
    box.width = windowWidth;
    box.height = std::min(windowHeight, (windowWidth * 3 + 2) / 4);
  }
  box.x = (windowWidth - box.width) / 2;
  box.y = (windowHeight - box.height) / 2;
  return box;
}

std::vector<AxisTap> SharpAxisTaps(int sourceSize, int outputSize) {
  std::vector<AxisTap> taps;
  if (sourceSize <= 0 || outputSize <= 0) {
    return taps;
  }
  taps.reserve(static_cast<std::size_t>(outputSize));
  for (int output = 0; output < outputSize; ++output) {
    taps.push_back(outputSize >= sourceSize ? CoverageTap(output, sourceSize, outputSize)
                                            : LinearTap(output, sourceSize, outputSize));
  }
  return taps;
}

PictureScaler MakePictureScaler(int sourceWidth, int sourceHeight, int windowWidth,
                                int windowHeight) {
  PictureScaler scaler;
  scaler.sourceWidth = sourceWidth;
  scaler.sourceHeight = sourceHeight;
  scaler.windowWidth = windowWidth;
  scaler.windowHeight = windowHeight;
  scaler.box = FitPictureBox(windowWidth, windowHeight);
  scaler.columns = SharpAxisTaps(sourceWidth, scaler.box.width);
  scaler.rows = SharpAxisTaps(sourceHeight, scaler.box.height);
  return scaler;
}

PixelRect ScalePicture(PictureScaler& scaler, const std::uint8_t* pixels,
                       const std::array<std::uint32_t, 16>& colours, std::uint32_t* target,
                       int targetPitch, const PixelRect& changed) {
  int firstColumn = 0;
  int lastColumn = 0;
  int firstRow = 0;
  int lastRow = 0;
  TouchedOutputs(scaler.columns, changed.x, changed.x + changed.width, firstColumn, lastColumn);
  TouchedOutputs(scaler.rows, changed.y, changed.y + changed.height, firstRow, lastRow);
  if (firstColumn >= lastColumn || firstRow >= lastRow) {
    return PixelRect{};
  }
  RowCache cache(scaler, pixels, colours, firstColumn, lastColumn);
  for (int row = firstRow; row < lastRow; ++row) {
    const AxisTap& tap = scaler.rows[static_cast<std::size_t>(row)];
    std::uint32_t* out =
        target + static_cast<std::ptrdiff_t>(scaler.box.y + row) * targetPitch + scaler.box.x;
    const std::uint32_t* upper = cache.Row(tap.source);
    if (tap.weight == kFullWeight) {
      std::copy(upper + firstColumn, upper + lastColumn, out + firstColumn);
      continue;
    }
    const std::uint32_t* lower = cache.Row(tap.source + 1);
    BlendRows(upper + firstColumn, lower + firstColumn, out + firstColumn, lastColumn - firstColumn,
              tap.weight);
  }
  return PixelRect{scaler.box.x + firstColumn, scaler.box.y + firstRow, lastColumn - firstColumn,
                   lastRow - firstRow};
}

}  // namespace ui
