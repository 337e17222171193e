// Text on the graphics device: the 8x8 bitmap font, the two stroked fonts and the small font's
// bitmap faces, in both directions.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ui/fonts.h"
#include "ui/glyph_rows.h"
#include "ui/graph.h"
#include "ui/graph_state.h"
#include "ui/raster.h"

namespace ui {
namespace {

constexpr std::size_t kMaxTextLength = 255;

std::string_view Limited(std::string_view text) {
  return text.substr(0, kMaxTextLength);
}

// Font units to pixels for a stroked font at a size: units * numerator / denominator.
struct Scale {
  int numerator = 1;
  int denominator = 1;
};

const StrokeFont* StrokeFontOf(int font) {
  if (font == kTriplexFont) {
    return &TriplexFont();
  }
  if (font == kSmallFont) {
    return &SmallFont();
  }
  return nullptr;
}

// The bitmap face that draws the small font at the text size in force, or nullptr where the
// font is stroked.
const BitmapFace* FaceOf(const GraphicsState& g) {
  if (g.font != kSmallFont) {
    return nullptr;
  }
  for (const BitmapFace& face : SmallFaces()) {
    if (g.charSize >= face.firstSize && g.charSize <= face.lastSize) {
      return &face;
    }
  }
  return nullptr;
}

// A code the face lacks advances like a space.
const FaceGlyph& FaceGlyphOf(const BitmapFace& face, unsigned char code) {
  int index = code - face.firstChar;
  if (index < 0 || index >= static_cast<int>(face.glyphs.size())) {
    index = ' ' - face.firstChar;
  }
  return face.glyphs[static_cast<std::size_t>(index)];
}

// Size 4 is the base: there the small font's capitals are 6 pixels tall and the triplex's 20;
// other sizes are in proportion.
Scale StrokeScale(int font, const StrokeFont& strokes, int size) {
  int capUnits = strokes.baseline - strokes.capTop;
  if (font == kSmallFont) {
    return {3 * size, 2 * capUnits};
  }
  return {5 * size, capUnits};
}

// The nearest pixel, halves rounded up. One rule for every coordinate and advance keeps each
// glyph the same shape wherever it stands.
int ToPixels(int units, Scale scale) {
  int twice = 2 * units * scale.numerator + scale.denominator;
  int divisor = 2 * scale.denominator;
  return twice >= 0 ? twice / divisor : -((divisor - 1 - twice) / divisor);
}

// The glyph of a character code, or nullptr when the font has none.
const StrokeGlyph* GlyphOf(const StrokeFont& strokes, unsigned char code) {
  int index = code - strokes.firstChar;
  if (index < 0 || index >= static_cast<int>(strokes.glyphs.size())) {
    return nullptr;
  }
  return &strokes.glyphs[static_cast<std::size_t>(index)];
}

// A code the font lacks advances like a space.
const StrokeGlyph& AdvanceGlyphOf(const StrokeFont& strokes, unsigned char code) {
  const StrokeGlyph* glyph = GlyphOf(strokes, code);
  return glyph != nullptr ? *glyph
                          : strokes.glyphs[static_cast<std::size_t>(' ' - strokes.firstChar)];
}

// Where the glyphs of a face's text stand: each at the pen position the advances before it
// give, moved on where its ink would touch the ink before it. A glyph keeps one clear column
// from the ink of the glyphs before it, diagonal neighbours included ("F2" stays two glyphs);
// after a blank, the gap between the inks is at least the blank's width and one column more, so
// a letter that reaches past its advance (the tail of "a") narrows no word space.
class FaceLayout {
 public:
  explicit FaceLayout(const BitmapFace& face) : face_(face) { rightmost_.fill(kNoInk); }

  // The pen position of the glyph, which is then passed.
  int Place(const FaceGlyph& glyph) {
    const std::span<const std::uint16_t> rows = face_.rows.subspan(glyph.first, glyph.height);
    int at = pen_;
    int leftmost = kNoInk;
    for (std::size_t row = 0; row < rows.size(); ++row) {
      if (rows[row] == 0) {
        continue;
      }
      const int left = glyph.left + std::countl_zero(rows[row]);
      leftmost = leftmost == kNoInk ? left : std::min(leftmost, left);
      const int line = static_cast<int>(row) - glyph.ascent;
      for (int near = line - 1; near <= line + 1; ++near) {
        if (const int right = Rightmost(near); right != kNoInk) {
          at = std::max(at, right + 2 - left);
        }
      }
    }
    if (leftmost == kNoInk) {
      blanks_ += glyph.advance;
    } else {
      if (blanks_ > 0 && inkRight_ != kNoInk) {
        at = std::max(at, inkRight_ + blanks_ + 2 - leftmost);
      }
      blanks_ = 0;
      Mark(glyph, rows, at);
    }
    pen_ = at + glyph.advance;
    return at;
  }

  // The pen position after the last glyph placed: the text's width.
  int Pen() const { return pen_; }

 private:
  static constexpr int kNoInk = INT_MIN;
  // Rows from 64 above the baseline to 63 below it, as a glyph's ascent and height allow.
  static constexpr int kRowOffset = 64;
  static constexpr int kRows = 128;

  int Rightmost(int line) const {
    const int index = line + kRowOffset;
    return index >= 0 && index < kRows ? rightmost_[static_cast<std::size_t>(index)] : kNoInk;
  }

  // Takes in the glyph's ink at its pen position `at`.
  void Mark(const FaceGlyph& glyph, std::span<const std::uint16_t> rows, int at) {
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const int index = static_cast<int>(row) - glyph.ascent + kRowOffset;
      if (rows[row] == 0 || index < 0 || index >= kRows) {
        continue;
      }
      const int right = at + glyph.left + 15 - std::countr_zero(rows[row]);
      int& stored = rightmost_[static_cast<std::size_t>(index)];
      stored = std::max(stored, right);
      inkRight_ = std::max(inkRight_, right);
    }
  }

  const BitmapFace& face_;
  int pen_ = 0;
  int blanks_ = 0;                      // the advance of the blanks since the last glyph with ink
  int inkRight_ = kNoInk;               // the rightmost ink column so far
  std::array<int, kRows> rightmost_{};  // the rightmost ink column of each row so far
};

int Width(const GraphicsState& g, std::string_view text) {
  text = Limited(text);
  if (const BitmapFace* face = FaceOf(g)) {
    FaceLayout layout(*face);
    for (char c : text) {
      layout.Place(FaceGlyphOf(*face, static_cast<unsigned char>(c)));
    }
    return layout.Pen();
  }
  const StrokeFont* strokes = StrokeFontOf(g.font);
  if (strokes == nullptr) {
    return 8 * g.charSize * static_cast<int>(text.size());
  }
  Scale scale = StrokeScale(g.font, *strokes, g.charSize);
  int width = 0;
  for (char c : text) {
    const StrokeGlyph& glyph = AdvanceGlyphOf(*strokes, static_cast<unsigned char>(c));
    width += ToPixels(glyph.right - glyph.left, scale);
  }
  return width;
}

int Height(const GraphicsState& g) {
  if (const BitmapFace* face = FaceOf(g)) {
    return face->capHeight;
  }
  const StrokeFont* strokes = StrokeFontOf(g.font);
  if (strokes == nullptr) {
    return 8 * g.charSize;
  }
  return ToPixels(strokes->baseline - strokes->capTop, StrokeScale(g.font, *strokes, g.charSize));
}

// Where a text's pixels go: offsets from the reference point in the horizontal picture, turned
// a quarter turn anticlockwise about the point's corner for upward text.
struct TextCanvas {
  GraphicsState& g;
  int x = 0;
  int y = 0;
  bool upwards = false;

  void Plot(int dx, int dy) const {
    if (upwards) {
      PlotRelative(g, x + dy, y - dx - 1, g.colour);
    } else {
      PlotRelative(g, x + dx, y + dy, g.colour);
    }
  }
};

// Set bits of each cell as size x size blocks; clear bits leave the picture as it was.
// Horizontal text goes a glyph row at a time; upward text pixel by pixel.
void DrawBitmapText(const TextCanvas& canvas, std::string_view text, int left, int top) {
  int size = canvas.g.charSize;
  auto cells = BitmapFont8x8();
  if (!canvas.upwards) {
    GraphicsState& g = canvas.g;
    GlyphPen pen = StartGlyphs(g, StoredColour(g, g.colour));
    int cellX = g.viewPort.x1 + canvas.x + left;
    const int cellY = g.viewPort.y1 + canvas.y + top;
    for (char c : text) {
      DrawGlyphRows(pen, cells[static_cast<unsigned char>(c)], cellX, cellY, size);
      cellX += 8 * size;
    }
    FinishGlyphs(pen);
    return;
  }
  int cellLeft = left;
  for (char c : text) {
    const BitmapGlyph& cell = cells[static_cast<unsigned char>(c)];
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if (((cell[static_cast<std::size_t>(row)] >> (7 - column)) & 1) == 0) {
          continue;
        }
        for (int blockY = 0; blockY < size; ++blockY) {
          for (int blockX = 0; blockX < size; ++blockX) {
            canvas.Plot(cellLeft + column * size + blockX, top + row * size + blockY);
          }
        }
      }
    }
    cellLeft += 8 * size;
  }
}

// The pixels of one glyph's strokes as thin lines, its advance box starting at column `left`.
template <typename Plot>
void ForEachStrokePixel(const StrokeFont& strokes, const StrokeGlyph& glyph, Scale scale, int left,
                        int top, Plot plot) {
  auto vertices = strokes.vertices.subspan(glyph.first, glyph.count);
  int lastX = 0;
  int lastY = 0;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const StrokeVertex& vertex = vertices[i];
    int px = left + ToPixels(vertex.x - glyph.left, scale);
    int py = top + ToPixels(vertex.y - strokes.capTop, scale);
    if (!vertex.penUp && i > 0) {
      ForEachLinePixel(lastX, lastY, px, py, plot);
    }
    lastX = px;
    lastY = py;
  }
}

// One glyph as thin solid lines.
void DrawGlyph(const TextCanvas& canvas, const StrokeFont& strokes, const StrokeGlyph& glyph,
               Scale scale, int left, int top) {
  ForEachStrokePixel(strokes, glyph, scale, left, top,
                     [&canvas](int px, int py) { canvas.Plot(px, py); });
}

// The widest gap, in pixels, that can open between two strokes one font unit apart.
int UnitGap(Scale scale) {
  return (scale.numerator + scale.denominator - 1) / scale.denominator;
}

// The triplex draws a thick stroke as parallel lines one font unit apart. Where a unit is more
// than a pixel they separate, so the glyph's pixels are closed with a square of the unit's
// size: every background gap narrower than the square, between strokes or inside one, is
// filled. A closing never reaches past the thin strokes' own bounding box, so the glyph keeps
// its extent.
void DrawSolidGlyph(const TextCanvas& canvas, const StrokeFont& strokes, const StrokeGlyph& glyph,
                    Scale scale, int left, int top) {
  struct Pixel {
    int x;
    int y;
  };
  std::vector<Pixel> thin;
  ForEachStrokePixel(strokes, glyph, scale, left, top, [&thin](int px, int py) {
    thin.push_back({px, py});
  });
  if (thin.empty()) {
    return;
  }
  const int side = UnitGap(scale);
  int x1 = thin.front().x;
  int y1 = thin.front().y;
  int x2 = x1;
  int y2 = y1;
  for (const Pixel& p : thin) {
    x1 = std::min(x1, p.x);
    y1 = std::min(y1, p.y);
    x2 = std::max(x2, p.x);
    y2 = std::max(y2, p.y);
  }
  // The mask has a margin of `side` around the box, so every square the closing tests lies in it.
  const int originX = x1 - side;
  const int originY = y1 - side;
  const int width = x2 - x1 + 1 + 2 * side;
  const int height = y2 - y1 + 1 + 2 * side;
  auto at = [width](int mx, int my) { return static_cast<std::size_t>(my) * width + mx; };
  std::vector<std::uint8_t> ink(static_cast<std::size_t>(width) * height, 0);
  for (const Pixel& p : thin) {
    ink[at(p.x - originX, p.y - originY)] = 1;
  }
  // Dilation: a pixel is dilated when a stroke pixel lies up to side - 1 to its left and above.
  std::vector<std::uint8_t> dilated(ink.size(), 0);
  for (int my = side - 1; my < height; ++my) {
    for (int mx = side - 1; mx < width; ++mx) {
      for (int dy = 0; dy < side && dilated[at(mx, my)] == 0; ++dy) {
        for (int dx = 0; dx < side; ++dx) {
          if (ink[at(mx - dx, my - dy)] != 0) {
            dilated[at(mx, my)] = 1;
            break;
          }
        }
      }
    }
  }
  // Erosion: a pixel stays when every pixel up to side - 1 to its right and below is dilated.
  for (int my = 0; my + side <= height; ++my) {
    for (int mx = 0; mx + side <= width; ++mx) {
      bool whole = true;
      for (int dy = 0; dy < side && whole; ++dy) {
        for (int dx = 0; dx < side && whole; ++dx) {
          whole = dilated[at(mx + dx, my + dy)] != 0;
        }
      }
      if (whole) {
        canvas.Plot(originX + mx, originY + my);
      }
    }
  }
}

void DrawStrokedText(const TextCanvas& canvas, const StrokeFont& strokes, std::string_view text,
                     int left, int top) {
  Scale scale = StrokeScale(canvas.g.font, strokes, canvas.g.charSize);
  const bool solid = canvas.g.font == kTriplexFont && UnitGap(scale) > 1;
  int glyphLeft = left;
  for (char c : text) {
    auto code = static_cast<unsigned char>(c);
    const StrokeGlyph* glyph = GlyphOf(strokes, code);
    if (glyph != nullptr && solid) {
      DrawSolidGlyph(canvas, strokes, *glyph, scale, glyphLeft, top);
    } else if (glyph != nullptr) {
      DrawGlyph(canvas, strokes, *glyph, scale, glyphLeft, top);
    }
    const StrokeGlyph& advance = AdvanceGlyphOf(strokes, code);
    glyphLeft += ToPixels(advance.right - advance.left, scale);
  }
}

// Each glyph's bitmap on the baseline at row top + capHeight, so the capitals fill the box's
// rows; descenders hang below the box and ascenders taller than the capitals above it.
void DrawFaceText(const TextCanvas& canvas, const BitmapFace& face, std::string_view text, int left,
                  int top) {
  const int baseline = top + face.capHeight;
  FaceLayout layout(face);
  if (!canvas.upwards) {
    GraphicsState& g = canvas.g;
    GlyphPen glyphs = StartGlyphs(g, StoredColour(g, g.colour));
    for (char c : text) {
      const FaceGlyph& glyph = FaceGlyphOf(face, static_cast<unsigned char>(c));
      const int pen = left + layout.Place(glyph);
      DrawGlyphRows(glyphs, face.rows.subspan(glyph.first, glyph.height), glyph.width,
                    g.viewPort.x1 + canvas.x + pen + glyph.left,
                    g.viewPort.y1 + canvas.y + baseline - glyph.ascent);
    }
    FinishGlyphs(glyphs);
    return;
  }
  for (char c : text) {
    const FaceGlyph& glyph = FaceGlyphOf(face, static_cast<unsigned char>(c));
    const int pen = left + layout.Place(glyph);
    for (int row = 0; row < glyph.height; ++row) {
      const std::uint16_t bits = face.rows[glyph.first + static_cast<std::size_t>(row)];
      for (int column = 0; column < glyph.width; ++column) {
        if ((bits & (0x8000u >> column)) != 0) {
          canvas.Plot(pen + glyph.left + column, baseline - glyph.ascent + row);
        }
      }
    }
  }
}

// Placement. Coordinates name pixel corners: the point is the top left corner of pixel (x, y),
// and the text's box, TextWidth x TextHeight, covers pixels [left, left + width) x
// [top, top + height) with left = x, x - width / 2 or x - width (left, centre, right) and
// top = y - height, y - height / 2 or y (bottom, centre, top). The 8x8 cell fills the box: its
// bottom row is y - 1 when bottom-justified; so do a bitmap face's capitals. Stroked capitals reach
// from row `top` to the baseline on row top + height, which is y when bottom-justified; descenders
// hang below. Upward text is that picture turned a quarter turn anticlockwise about the point's
// corner (the pixel at offset (dx, dy) goes to (dy, -dx - 1)), so centre/centre stays centred on
// the point.
void DrawText(GraphicsState& g, int x, int y, std::string_view text) {
  text = Limited(text);
  int width = Width(g, text);
  int height = Height(g);
  int left = 0;
  if (g.horizontalJustify == kCenterText) {
    left = -(width / 2);
  } else if (g.horizontalJustify == kRightText) {
    left = -width;
  }
  int top = 0;
  if (g.verticalJustify == kBottomText) {
    top = -height;
  } else if (g.verticalJustify == kCenterText) {
    top = -(height / 2);
  }
  TextCanvas canvas{g, x, y, g.direction == kVertDir};
  const StrokeFont* strokes = StrokeFontOf(g.font);
  if (const BitmapFace* face = FaceOf(g)) {
    DrawFaceText(canvas, *face, text, left, top);
  } else if (strokes == nullptr) {
    DrawBitmapText(canvas, text, left, top);
  } else {
    DrawStrokedText(canvas, *strokes, text, left, top);
  }
}

}  // namespace

void OutText(std::string_view text) {
  GraphicsState& g = Device();
  DrawText(g, g.x, g.y, text);
  if (g.horizontalJustify != kLeftText) {
    return;
  }
  if (g.direction == kVertDir) {
    g.y -= Width(g, text);
  } else {
    g.x += Width(g, text);
  }
}

void OutTextXY(int x, int y, std::string_view text) {
  DrawText(Device(), x, y, text);
}

int TextWidth(std::string_view text) {
  return Width(Device(), text);
}

int TextHeight(std::string_view /*text: every text is as tall as the capitals*/) {
  return Height(Device());
}

}  // namespace ui
