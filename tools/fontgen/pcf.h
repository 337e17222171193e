// PCF, the X11 compiled bitmap font format: the glyphs of a font file's codes 0..255, read for
// the font tables.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace fontgen {

// A font file that cannot be used; the message names the file and what is wrong with it.
class FontError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One glyph: its advance and its bitmap, placed by the bitmap's offset from the pen position on
// the baseline.
struct PcfGlyph {
  int left = 0;     // columns from the pen position to the bitmap's first column
  int advance = 0;  // columns from this pen position to the next
  int ascent = 0;   // rows of the bitmap above the baseline
  int width = 0;
  int height = 0;
  // The bitmap's rows, top first; column c of a row is bit 31 - c.
  std::vector<std::uint32_t> rows;
};

struct PcfFont {
  std::string charset;  // as the font's properties name it, such as "ISO8859-1"; may be empty
  int ascent = 0;       // the font's cell: rows above the baseline and below it
  int descent = 0;
  std::array<std::optional<PcfGlyph>, 256> glyphs;  // by character code
};

// Reads a gzipped PCF file. Throws FontError when it cannot be read or is not a usable PCF font
// (a glyph wider than 32 columns counts as unusable).
PcfFont ReadPcfFont(const std::string& path);

}  // namespace fontgen
