// 8x8 text and bitmap glyphs cut by the viewport and the screen's edges: exactly the glyphs'
// pixels that lie inside, and the shown page counted as changed only when one of them landed.
#include "ui/glyph_rows.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "screen_fixture.h"
#include "ui/fonts.h"

namespace ui::testing {
namespace {

struct Cut {
  const char* name;
  int x;  // where the text's top left corner goes, relative to the viewport
  int y;
  int size;
  bool clip;
};

// The viewport is (200, 100)-(300, 160).
constexpr Cut kCuts[] = {
    {"inside", 10, 10, 1, true},
    {"across the left edge", -13, 20, 1, true},
    {"a pixel over the left edge", -1, 20, 1, true},
    {"a pixel over the right edge", 70, 20, 1, true},
    {"a pixel over the top edge", 5, -1, 1, true},
    {"a pixel over the bottom edge", 5, 54, 1, true},
    {"across the right edge", 80, 20, 1, true},
    {"across the top edge", 5, -3, 1, true},
    {"across the bottom edge", 5, 57, 1, true},
    {"across a corner, size 2", -5, -7, 2, true},
    {"across a corner, size 3", 90, 50, 3, true},
    {"wholly outside", 150, 10, 1, true},
    {"not clipped, over the edges", -15, -6, 2, false},
    {"across the screen's left edge", -210, 10, 1, false},
    {"across the screen's bottom right corner", 425, 245, 2, false},
    {"in the screen's bottom right corner", 427, 246, 1, false},
};

// A glyph with ink in every row and column, which the font's cells lack (their first column
// and last row are blank).
constexpr BitmapGlyph kSolid = {0xFF, 0x81, 0xFF, 0x81, 0xFF, 0x81, 0xFF, 0xFF};

// The page the glyphs' pixels make, cut to the area, over a page of background 3.
std::vector<std::uint8_t> Expected(const std::vector<BitmapGlyph>& cells, int left, int top,
                                   int size, int x1, int y1, int x2, int y2) {
  const GraphicsState& g = Device();
  std::vector<std::uint8_t> page(g.pages[0].size(), 3);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const BitmapGlyph& cell = cells[i];
    for (int row = 0; row < 8 * size; ++row) {
      for (int column = 0; column < 8 * size; ++column) {
        const int x = left + 8 * size * static_cast<int>(i) + column;
        const int y = top + row;
        const bool set = (cell[static_cast<std::size_t>(row / size)] >> (7 - column / size)) & 1;
        if (set && x >= x1 && x <= x2 && y >= y1 && y <= y2) {
          page[static_cast<std::size_t>(y) * g.width + x] = 9;
        }
      }
    }
  }
  return page;
}

// Clears the screen to 3, shows it, and sets the cut's viewport.
void StartCut(const Cut& cut) {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  SetFillStyle(kSolidFill, 3);
  Bar(0, 0, GetMaxX(), GetMaxY());
  Delay(20);  // shows the page, so what follows starts unchanged
  SetViewPort(200, 100, 300, 160, cut.clip);
}

void ExpectCut(const Cut& cut, const std::vector<BitmapGlyph>& cells) {
  const std::vector<std::uint8_t> expected =
      cut.clip ? Expected(cells, 200 + cut.x, 100 + cut.y, cut.size, 200, 100, 300, 160)
               : Expected(cells, 200 + cut.x, 100 + cut.y, cut.size, 0, 0, GetMaxX(), GetMaxY());
  EXPECT_EQ(Device().pages[0], expected);
  EXPECT_EQ(Device().visibleChanged, expected != std::vector<std::uint8_t>(expected.size(), 3));
}

TEST_F(ScreenTest, CutTextIsTheFontsPixelsInsideAndMarksTheShownPageOnlyWhenOneLands) {
  const std::string_view text = "W#A@";
  std::vector<BitmapGlyph> cells;
  for (char c : text) {
    cells.push_back(BitmapFont8x8()[static_cast<unsigned char>(c)]);
  }
  for (const Cut& cut : kCuts) {
    SCOPED_TRACE(cut.name);
    StartCut(cut);
    SetColor(9);
    SetTextStyle(kDefaultFont, kHorizDir, cut.size);
    SetTextJustify(kLeftText, kTopText);
    OutTextXY(cut.x, cut.y, text);
    ExpectCut(cut, cells);
  }
}

TEST_F(ScreenTest, CutGlyphsInkedToTheirEdgesKeepExactlyThePixelsInside) {
  for (const Cut& cut : kCuts) {
    SCOPED_TRACE(cut.name);
    StartCut(cut);
    GlyphPen pen = StartGlyphs(Device(), 9);
    for (int i = 0; i < 4; ++i) {
      DrawGlyphRows(pen, kSolid, 200 + cut.x + 8 * cut.size * i, 100 + cut.y, cut.size);
    }
    FinishGlyphs(pen);
    ExpectCut(cut, std::vector<BitmapGlyph>(4, kSolid));
  }
}

TEST_F(ScreenTest, WideGlyphRowsDrawTheirFirstColumnsOnlyAndCutLikeNarrowOnes) {
  // Eleven columns drawn of sixteen-bit rows whose every bit is set.
  const std::uint16_t rows[] = {0xFFFF, 0x8021, 0xFFFF, 0xAAAA};
  constexpr int kWidth = 11;
  for (const Cut& cut : kCuts) {
    if (cut.size != 1) {
      continue;
    }
    SCOPED_TRACE(cut.name);
    StartCut(cut);
    GlyphPen pen = StartGlyphs(Device(), 9);
    DrawGlyphRows(pen, rows, kWidth, 200 + cut.x, 100 + cut.y);
    FinishGlyphs(pen);
    const GraphicsState& g = Device();
    std::vector<std::uint8_t> expected(g.pages[0].size(), 3);
    const int x1 = cut.clip ? 200 : 0;
    const int y1 = cut.clip ? 100 : 0;
    const int x2 = cut.clip ? 300 : GetMaxX();
    const int y2 = cut.clip ? 160 : GetMaxY();
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < kWidth; ++column) {
        const int x = 200 + cut.x + column;
        const int y = 100 + cut.y + row;
        if (((rows[row] >> (15 - column)) & 1) != 0 && x >= x1 && x <= x2 && y >= y1 && y <= y2) {
          expected[static_cast<std::size_t>(y) * g.width + x] = 9;
        }
      }
    }
    EXPECT_EQ(g.pages[0], expected);
  }
}

}  // namespace
}  // namespace ui::testing
