// fontgen: turns an 8x8 PCF bitmap font, two Hershey JHF stroked fonts and the small font's
// bitmap faces (PCF) into the C++ tables of ui/fonts.h, so no font data is kept in the
// repository.
//
// Usage: fontgen OUT.cpp BITMAP8x8.pcf.gz TRIPLEX.jhf SMALL.jhf [SIZES FACE.pcf.gz]...
// where SIZES is the small font's sizes the face draws, "N" or "N-M".
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tools/fontgen/pcf.h"
#include "tools/hershey/jhf.h"

namespace {

using fontgen::FontError;
using fontgen::PcfFont;
using fontgen::PcfGlyph;

// Character sets whose codes 32..126 are ASCII; ISO 646 IRV (ASCII) and ISO 10646 agree with
// ISO 8859-1 on every code they share.
bool IsLatin1(const std::string& charset) {
  return charset.empty() || charset == "ISO8859-1" || charset == "ISO10646-1" ||
         charset == "ISO646.1991-IRV";
}

[[noreturn]] void Refuse(const std::string& path, const std::string& what) {
  throw FontError(path + ": not a usable PCF font: " + what);
}

using BitmapCell = std::array<std::uint8_t, 8>;

std::array<BitmapCell, 256> ReadBitmapFont(const std::string& path) {
  PcfFont font = fontgen::ReadPcfFont(path);
  if (!IsLatin1(font.charset)) {
    Refuse(path, "its characters are " + font.charset + ", not ISO 8859-1");
  }
  if (font.ascent + font.descent != 8) {
    Refuse(path,
           "its cell is " + std::to_string(font.ascent + font.descent) + " pixels tall, not 8");
  }
  std::array<BitmapCell, 256> cells{};
  int drawn = 0;
  for (std::size_t code = 0; code < 256; ++code) {
    if (!font.glyphs[code]) {
      continue;
    }
    const PcfGlyph& glyph = *font.glyphs[code];
    for (int row = 0; row < glyph.height; ++row) {
      for (int column = 0; column < glyph.width; ++column) {
        if ((glyph.rows[static_cast<std::size_t>(row)] & (0x80000000u >> column)) == 0) {
          continue;
        }
        int cellRow = font.ascent - glyph.ascent + row;
        int cellColumn = glyph.left + column;
        if (cellRow < 0 || cellRow > 7 || cellColumn < 0 || cellColumn > 7) {
          Refuse(path, "character " + std::to_string(code) + " does not fit an 8x8 cell");
        }
        cells[code][static_cast<std::size_t>(cellRow)] |=
            static_cast<std::uint8_t>(0x80 >> cellColumn);
      }
    }
    ++drawn;
  }
  if (drawn < 95) {
    Refuse(path, "it has only " + std::to_string(drawn) + " of the 256 character codes");
  }
  return cells;
}

// A proportional bitmap face for the small font at a range of sizes: the 95 ASCII glyphs from
// the space to "~".
struct SmallFace {
  int firstSize = 0;
  int lastSize = 0;
  int capHeight = 0;  // rows of "H" above the baseline
  std::vector<PcfGlyph> glyphs;
  std::string path;
};

constexpr int kFaceFirstChar = 32;
constexpr int kFaceLastChar = 126;
constexpr int kFaceMaxWidth = 16;  // the table keeps a row in 16 bits

// ---- Hints: rules of ours for letters a face draws too alike to tell apart at a glance ----

bool Ink(const PcfGlyph& glyph, int column, int row) {
  return column >= 0 && column < glyph.width && row >= 0 && row < glyph.height &&
         (glyph.rows[static_cast<std::size_t>(row)] & (0x80000000u >> column)) != 0;
}

void SetInk(PcfGlyph& glyph, int column, int row) {
  glyph.rows[static_cast<std::size_t>(row)] |= 0x80000000u >> column;
}

// The lowest row with ink, or -1.
int LowestInkRow(const PcfGlyph& glyph) {
  for (int row = glyph.height - 1; row >= 0; --row) {
    if (glyph.rows[static_cast<std::size_t>(row)] != 0) {
      return row;
    }
  }
  return -1;
}

// The leftmost and rightmost ink columns of a row, or -1 and -1.
std::pair<int, int> InkColumns(const PcfGlyph& glyph, int row) {
  int first = -1;
  int last = -1;
  for (int column = 0; column < glyph.width; ++column) {
    if (Ink(glyph, column, row)) {
      first = first < 0 ? column : first;
      last = column;
    }
  }
  return {first, last};
}

// A t whose stem ends straight, one pixel under another, is an f with its hook straightened: it
// is drawn as the larger faces draw it, its foot turned to the right and its stem rising only
// one pixel above its bar, under the ascenders of f.
void HintT(PcfGlyph& t) {
  const int bottom = LowestInkRow(t);
  if (bottom < 1) {
    return;
  }
  const auto [first, last] = InkColumns(t, bottom);
  if (first != last || !Ink(t, first, bottom - 1)) {
    return;
  }
  if (first + 1 >= t.width) {
    ++t.width;
  }
  SetInk(t, first + 1, bottom);
  int bar = 0;
  while (bar < bottom && InkColumns(t, bar).first == InkColumns(t, bar).second) {
    ++bar;
  }
  if (bar >= 2 && bar < bottom) {
    const int dropped = bar - 1;
    t.rows.erase(t.rows.begin(), t.rows.begin() + dropped);
    t.height -= dropped;
    t.ascent -= dropped;
  }
}

// A V whose sides stand upright over more than half its height is a U with a point: it is drawn
// again as two straight strokes from its top corners to a point of one pixel in the middle of
// its bottom row (an even width gains a column on the left).
void SlantSidesOfV(PcfGlyph& v) {
  const int bottom = LowestInkRow(v);
  const auto [topLeft, topRight] = InkColumns(v, 0);
  if (bottom < 2 || topRight - topLeft < 3) {
    return;
  }
  int upright = 0;
  while (upright <= bottom && InkColumns(v, upright).first == topLeft) {
    ++upright;
  }
  if (2 * upright <= bottom + 1) {
    return;
  }
  int width = topRight - topLeft + 1;
  int shift = topLeft;  // columns the ink moves left to start at the bitmap's first column
  if (width % 2 == 0) {
    ++width;
    --shift;
  }
  v.left += shift;
  v.width = width;
  v.height = bottom + 1;
  v.rows.assign(static_cast<std::size_t>(v.height), 0);
  const int middle = (width - 1) / 2;
  for (int row = 0; row <= bottom; ++row) {
    const int inset = (2 * row * middle + bottom) / (2 * bottom);  // rounded to the nearest
    SetInk(v, inset, row);
    SetInk(v, width - 1 - inset, row);
  }
}

void HintSmallFace(std::vector<PcfGlyph>& glyphs, int firstChar) {
  HintT(glyphs['t' - firstChar]);
  SlantSidesOfV(glyphs['V' - firstChar]);
}

SmallFace ReadSmallFace(const std::string& path, int firstSize, int lastSize) {
  PcfFont font = fontgen::ReadPcfFont(path);
  if (!IsLatin1(font.charset) && font.charset.rfind("ISO8859-", 0) != 0) {
    Refuse(path, "its characters are " + font.charset + ", not ASCII");
  }
  SmallFace face{firstSize, lastSize, 0, {}, path};
  for (int code = kFaceFirstChar; code <= kFaceLastChar; ++code) {
    const std::optional<PcfGlyph>& glyph = font.glyphs[static_cast<std::size_t>(code)];
    if (!glyph) {
      Refuse(path, "it lacks character " + std::to_string(code));
    }
    if (glyph->width > kFaceMaxWidth || glyph->advance < 0 || glyph->advance > 127 ||
        glyph->left < -64 || glyph->left > 63 || glyph->ascent < -64 || glyph->ascent > 63) {
      Refuse(path, "character " + std::to_string(code) + " is too large for a small face");
    }
    face.glyphs.push_back(*glyph);
  }
  HintSmallFace(face.glyphs, kFaceFirstChar);
  face.capHeight = face.glyphs['H' - kFaceFirstChar].ascent;
  if (face.capHeight <= 0) {
    Refuse(path, "its \"H\" has no height");
  }
  return face;
}

// Extent of a glyph's vertices in y.
void VerticalExtent(const hershey::StrokedGlyph& glyph, int& top, int& bottom) {
  for (const auto& vertex : glyph.vertices) {
    top = std::min(top, vertex.y);
    bottom = std::max(bottom, vertex.y);
  }
}

// ---- Writing the tables ----

void WriteStrokeFont(std::ostream& out, const std::string& name,
                     const std::vector<hershey::StrokedGlyph>& glyphs, const std::string& path) {
  // Capitals stand from the top of 'H' to the baseline; descent is the lowest small letter.
  const hershey::StrokedGlyph& capital = glyphs['H' - 32];
  int capTop = 0;
  int baseline = 0;
  VerticalExtent(capital, capTop, baseline);
  int lowest = baseline;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    int top = 0;
    VerticalExtent(glyphs[static_cast<std::size_t>(letter - 32)], top, lowest);
  }
  if (capTop >= baseline) {
    throw FontError(path + ": not a usable Hershey font: its 'H' has no height");
  }
  out << "constexpr StrokeVertex k" << name << "Vertices[] = {\n";
  std::size_t total = 0;
  for (const auto& glyph : glyphs) {
    out << "   ";
    for (const auto& vertex : glyph.vertices) {
      out << " {" << vertex.x << ", " << vertex.y << ", " << (vertex.penUp ? "true" : "false")
          << "},";
    }
    out << "\n";
    total += glyph.vertices.size();
  }
  if (total > 65535) {
    throw FontError(path + ": too many vertices for the table");
  }
  out << "};\n\n";
  out << "constexpr StrokeGlyph k" << name << "Glyphs[] = {\n";
  std::size_t first = 0;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const auto& glyph = glyphs[i];
    out << "    {" << glyph.left << ", " << glyph.right << ", " << first << ", "
        << glyph.vertices.size() << "},  // " << (i + 32) << "\n";
    first += glyph.vertices.size();
  }
  out << "};\n\n";
  out << "constexpr StrokeFont k" << name << "{32, " << capTop << ", " << baseline << ", " << lowest
      << ", k" << name << "Glyphs, k" << name << "Vertices};\n\n";
}

// A face's glyphs and rows; a row of w columns is the w high bits of 16.
void WriteSmallFace(std::ostream& out, const SmallFace& face, std::size_t index) {
  std::string name = "kSmallFace" + std::to_string(index);
  out << "constexpr std::uint16_t " << name << "Rows[] = {\n";
  for (const PcfGlyph& glyph : face.glyphs) {
    out << "   ";
    for (std::uint32_t row : glyph.rows) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(row >> 16));
      out << " " << hex << ",";
    }
    out << "\n";
  }
  out << "    0};\n\n";  // never read: keeps the table whole when every glyph is blank
  out << "constexpr FaceGlyph " << name << "Glyphs[] = {\n";
  std::size_t first = 0;
  for (std::size_t i = 0; i < face.glyphs.size(); ++i) {
    const PcfGlyph& glyph = face.glyphs[i];
    out << "    {" << glyph.advance << ", " << glyph.left << ", " << glyph.ascent << ", "
        << glyph.width << ", " << glyph.height << ", " << first << "},  // " << (i + 32) << "\n";
    first += glyph.rows.size();
  }
  if (first > 65535) {
    throw FontError(face.path + ": too many rows for the table");
  }
  out << "};\n\n";
}

void WriteSmallFaces(std::ostream& out, const std::vector<SmallFace>& faces) {
  for (std::size_t i = 0; i < faces.size(); ++i) {
    WriteSmallFace(out, faces[i], i);
  }
  out << "constexpr std::array<BitmapFace, " << faces.size() << "> kSmallFaces = {{\n";
  for (std::size_t i = 0; i < faces.size(); ++i) {
    const SmallFace& face = faces[i];
    out << "    {" << face.firstSize << ", " << face.lastSize << ", " << kFaceFirstChar << ", "
        << face.capHeight << ", kSmallFace" << i << "Glyphs, kSmallFace" << i << "Rows},\n";
  }
  out << "}};\n\n";
}

std::string MakeSource(const std::array<BitmapCell, 256>& cells,
                       const std::vector<hershey::StrokedGlyph>& triplex,
                       const std::vector<hershey::StrokedGlyph>& small,
                       const std::vector<SmallFace>& faces, const std::string& sources) {
  std::ostringstream out;
  out << "// Made by tools/fontgen from " << sources << "; do not edit.\n";
  out << "#include \"ui/fonts.h\"\n\nnamespace ui {\nnamespace {\n\n";
  out << "constexpr std::array<BitmapGlyph, 256> kBitmap8x8 = {{\n";
  for (std::size_t code = 0; code < cells.size(); ++code) {
    out << "    {";
    for (std::size_t row = 0; row < 8; ++row) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", cells[code][row]);
      out << hex << (row < 7 ? ", " : "");
    }
    out << "},  // " << code << "\n";
  }
  out << "}};\n\n";
  WriteStrokeFont(out, "Triplex", triplex, "triplex font");
  WriteStrokeFont(out, "Small", small, "small font");
  WriteSmallFaces(out, faces);
  out << "}  // namespace\n\n";
  out << "std::span<const BitmapGlyph, 256> BitmapFont8x8() { return kBitmap8x8; }\n";
  out << "const StrokeFont& SmallFont() { return kSmall; }\n";
  out << "const StrokeFont& TriplexFont() { return kTriplex; }\n";
  out << "std::span<const BitmapFace> SmallFaces() { return kSmallFaces; }\n\n";
  out << "}  // namespace ui\n";
  return out.str();
}

// Sizes "N" or "N-M", within the text sizes 1..10.
bool ParseSizes(const std::string& text, int& first, int& last) {
  std::size_t dash = text.find('-');
  try {
    std::size_t used = 0;
    first = std::stoi(text.substr(0, dash), &used);
    if (used != (dash == std::string::npos ? text.size() : dash)) {
      return false;
    }
    last = first;
    if (dash != std::string::npos) {
      last = std::stoi(text.substr(dash + 1), &used);
      if (used != text.size() - dash - 1) {
        return false;
      }
    }
  } catch (const std::exception&) {
    return false;
  }
  return first >= 1 && first <= last && last <= 10;
}

// The faces named after the three font files, as pairs of sizes and a file; no two may share
// a size.
std::vector<SmallFace> ReadSmallFaces(int count, char** pairs) {
  std::vector<SmallFace> faces;
  for (int i = 0; i + 1 < count; i += 2) {
    int first = 0;
    int last = 0;
    if (!ParseSizes(pairs[i], first, last)) {
      throw FontError(std::string(pairs[i]) + ": not sizes N or N-M from 1 to 10");
    }
    for (const SmallFace& face : faces) {
      if (first <= face.lastSize && face.firstSize <= last) {
        throw FontError(std::string(pairs[i]) + ": sizes already given to " + face.path);
      }
    }
    faces.push_back(ReadSmallFace(pairs[i + 1], first, last));
  }
  return faces;
}

// Writes the whole file or nothing, so a failed run leaves no half table behind.
void WriteFile(const std::string& path, const std::string& text) {
  std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      throw FontError(path + ": cannot write the file");
    }
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    throw FontError(path + ": cannot write the file");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (argc - 5) % 2 != 0) {
    std::fprintf(stderr,
                 "usage: fontgen OUT.cpp BITMAP8x8.pcf.gz TRIPLEX.jhf SMALL.jhf "
                 "[SIZES FACE.pcf.gz]...\n");
    return 2;
  }
  try {
    auto cells = ReadBitmapFont(argv[2]);
    auto triplex = hershey::ReadJhf(argv[3]);
    auto small = hershey::ReadJhf(argv[4]);
    auto faces = ReadSmallFaces(argc - 5, argv + 5);
    std::string sources = std::string(argv[2]) + ", " + argv[3] + ", " + argv[4];
    for (const SmallFace& face : faces) {
      sources += ", " + face.path;
    }
    WriteFile(argv[1], MakeSource(cells, triplex, small, faces, sources));
  } catch (const FontError& error) {
    std::fprintf(stderr, "fontgen: %s\n", error.what());
    return 1;
  } catch (const hershey::JhfError& error) {
    std::fprintf(stderr, "fontgen: %s\n", error.what());
    return 1;
  }
  return 0;
}
