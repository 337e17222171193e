// Reads Hershey JHF fonts: one record per glyph, possibly wrapped over several lines.
#include "tools/hershey/jhf.h"

#include <fstream>
#include <string>

namespace hershey {

namespace {

bool Numeric(std::string_view field) {
  auto first = field.find_first_not_of(' ');
  return first != std::string_view::npos &&
         field.find_first_not_of("0123456789", first) == std::string_view::npos;
}

}  // namespace

// Each record is a five-column glyph number, a three-column count of coordinate pairs (the side
// bounds included), then the pairs as characters offset from 'R'; " R" lifts the pen. A record
// may go on over following lines.
std::vector<StrokedGlyph> ParseJhf(std::string_view text, const std::string& name) {
  std::vector<StrokedGlyph> glyphs;
  std::size_t position = 0;
  int line = 1;
  auto fail = [&](const std::string& what) -> void {
    throw JhfError(name + ":" + std::to_string(line) + ": not a usable Hershey font: " + what);
  };
  auto atLineEnd = [&](std::size_t at) { return text[at] == '\n' || text[at] == '\r'; };
  while (position < text.size()) {
    if (atLineEnd(position)) {  // blank line
      line += text[position] == '\n' ? 1 : 0;
      ++position;
      continue;
    }
    if (text.size() - position < 8) {
      fail("the record header is cut short");
    }
    std::string_view number = text.substr(position, 5);
    std::string_view count = text.substr(position + 5, 3);
    if (!Numeric(number) || !Numeric(count)) {
      fail("expected a glyph number and a vertex count");
    }
    int pairs = std::stoi(std::string(count));
    if (pairs < 1) {
      fail("a glyph has no side bounds");
    }
    position += 8;
    std::string coordinates;
    while (static_cast<int>(coordinates.size()) < 2 * pairs) {
      if (position >= text.size()) {
        fail("the file ends inside a glyph");
      }
      if (atLineEnd(position)) {
        line += text[position] == '\n' ? 1 : 0;
      } else {
        coordinates += text[position];
      }
      ++position;
    }
    while (position < text.size() && !atLineEnd(position)) {
      if (text[position] != ' ') {
        fail("more coordinates than the vertex count says");
      }
      ++position;
    }
    StrokedGlyph glyph;
    glyph.left = coordinates[0] - 'R';
    glyph.right = coordinates[1] - 'R';
    bool penUp = true;
    for (int i = 1; i < pairs; ++i) {
      char x = coordinates[static_cast<std::size_t>(2 * i)];
      char y = coordinates[static_cast<std::size_t>(2 * i + 1)];
      if (x == ' ' && y == 'R') {
        penUp = true;
        continue;
      }
      if (x < ' ' || x > '~' || y < ' ' || y > '~') {
        fail("a coordinate is not a printable character");
      }
      glyph.vertices.push_back({x - 'R', y - 'R', penUp});
      penUp = false;
    }
    if (glyph.left > glyph.right) {
      fail("a glyph's left bound lies right of its right bound");
    }
    glyphs.push_back(std::move(glyph));
  }
  if (glyphs.size() < 95) {
    throw JhfError(name + ": not a usable Hershey font: it has " + std::to_string(glyphs.size()) +
                   " glyphs, fewer than the 95 of ASCII");
  }
  return glyphs;
}

std::vector<StrokedGlyph> ReadJhf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw JhfError(path + ": cannot open the file");
  }
  // Read in pieces up to the limit, so that a device or an endless stream is refused too.
  std::string text;
  char buffer[65536];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    if (text.size() + static_cast<std::size_t>(in.gcount()) > kLargestFontBytes) {
      throw JhfError(path + ": larger than " + std::to_string(kLargestFontBytes) +
                     " bytes, the most read of a font file");
    }
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  return ParseJhf(text, path);
}

}  // namespace hershey
