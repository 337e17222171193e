// Hershey stroked fonts in the JHF text format: glyphs of pen strokes, read for the font tables
// and for the story tools.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace hershey {

// A point of a glyph in font units, x to the right and y downwards; penUp starts a new stroke.
struct Vertex {
  int x = 0;
  int y = 0;
  bool penUp = false;
};

// One glyph: the side bounds that fix its advance (right - left) and its strokes' points.
struct StrokedGlyph {
  int left = 0;
  int right = 0;
  std::vector<Vertex> vertices;
};

// A font file that cannot be used; the message names the file and what is wrong with it.
class JhfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The glyphs of a JHF text in file order (glyph i is character 32 + i); `name` names the text
// in messages. Throws JhfError when the text is not a font of at least the 95 ASCII glyphs.
std::vector<StrokedGlyph> ParseJhf(std::string_view text, const std::string& name);

// The same, read from a file.
std::vector<StrokedGlyph> ReadJhf(const std::string& path);

// The longest font file read: Hershey's fonts are some tens of kilobytes.
constexpr std::size_t kLargestFontBytes = 4 * 1024 * 1024;

}  // namespace hershey
