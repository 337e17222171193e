// Text: placement of the three fonts' boxes, advances, clipping, glyph pixels and sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/function_keys.h"
#include "screen_fixture.h"
#include "tools/testcard/sample_sheets.h"
#include "ui/fonts.h"

namespace ui::testing {
namespace {

// The game's status line, the widest text it writes in the small font.
constexpr std::string_view kStatusLine = engine::kStatusLineText;

// Screen rectangle, corners included; empty when x1 > x2.
struct Box {
  int x1 = 0;
  int y1 = 0;
  int x2 = -1;
  int y2 = -1;
  bool operator==(const Box&) const = default;
  bool Empty() const { return x1 > x2; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}

// The lit pixels' bounding box on the active page.
Box LitBox() {
  const GraphicsState& g = Device();
  Box box{g.width, g.height, -1, -1};
  for (int y = 0; y < g.height; ++y) {
    for (int x = 0; x < g.width; ++x) {
      if (g.pages[g.activePage][static_cast<std::size_t>(y) * g.width + x] != 0) {
        box = {std::min(box.x1, x), std::min(box.y1, y), std::max(box.x2, x), std::max(box.y2, y)};
      }
    }
  }
  return box;
}

// Where a box given by offsets from the reference point in the horizontal picture (columns
// dx1..dx2, rows dy1..dy2) lands: as it is, or turned a quarter turn anticlockwise about the
// point's corner, where offset (dx, dy) goes to (dy, -dx - 1).
Box Place(int x, int y, bool upwards, int dx1, int dy1, int dx2, int dy2) {
  if (upwards) {
    return {x + dy1, y - dx2 - 1, x + dy2, y - dx1 - 1};
  }
  return {x + dx1, y + dy1, x + dx2, y + dy2};
}

// Ink of an 8x8 text at a size, as offsets from its cell box's top left corner.
Box BitmapInk(std::string_view text, int size) {
  Box ink{1 << 20, 1 << 20, -1, -1};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const BitmapGlyph& cell = BitmapFont8x8()[static_cast<unsigned char>(text[i])];
    for (int row = 0; row < 8; ++row) {
      for (int column = 0; column < 8; ++column) {
        if ((cell[static_cast<std::size_t>(row)] >> (7 - column)) & 1) {
          int left = (8 * static_cast<int>(i) + column) * size;
          ink = {std::min(ink.x1, left), std::min(ink.y1, row * size),
                 std::max(ink.x2, left + size - 1), std::max(ink.y2, row * size + size - 1)};
        }
      }
    }
  }
  return ink;
}

struct Justification {
  int horizontal;
  int vertical;
  // The box's left edge is the point's x less width * left / 2, its top edge the point's y less
  // height * top / 2 (halves by integer division).
  int left;
  int top;
};

constexpr Justification kJustifications[] = {
    {kLeftText, kBottomText, 0, 2},   {kLeftText, kCenterText, 0, 1},
    {kLeftText, kTopText, 0, 0},      {kCenterText, kBottomText, 1, 2},
    {kCenterText, kCenterText, 1, 1}, {kCenterText, kTopText, 1, 0},
    {kRightText, kBottomText, 2, 2},  {kRightText, kCenterText, 2, 1},
    {kRightText, kTopText, 2, 0},
};

int Part(int length, int halves) {
  return halves == 1 ? length / 2 : length * halves / 2;
}

class TextTest : public ScreenTest {};

TEST_F(TextTest, BitmapTextFillsItsJustifiedCellBoxExactly) {
  constexpr int kX = 320;
  constexpr int kY = 175;
  const std::string_view text = "Hg_|";  // ink reaches the cell's top, bottom, left and right
  for (int direction : {kHorizDir, kVertDir}) {
    for (const Justification& j : kJustifications) {
      SCOPED_TRACE(::testing::Message() << "direction " << direction << ", justify " << j.horizontal
                                        << "/" << j.vertical);
      ClearDevice();
      SetTextStyle(kDefaultFont, direction, 3);
      SetTextJustify(j.horizontal, j.vertical);
      int width = TextWidth(text);
      int height = TextHeight(text);
      ASSERT_EQ(width, 8 * 3 * 4);
      ASSERT_EQ(height, 8 * 3);
      int left = -Part(width, j.left);
      int top = -Part(height, j.top);
      Box ink = BitmapInk(text, 3);
      OutTextXY(kX, kY, text);
      EXPECT_EQ(LitBox(), Place(kX, kY, direction == kVertDir, left + ink.x1, top + ink.y1,
                                left + ink.x2, top + ink.y2));
    }
  }
}

// Stroked capitals reach from the box's top edge down to the baseline, drawn on the row just
// under the box; across, they stay inside the box, no further from its ends than the glyphs'
// side bearings.
TEST_F(TextTest, StrokedTextStandsInItsJustifiedBox) {
  constexpr int kX = 320;
  constexpr int kY = 175;
  const std::string_view text = "HEH";
  struct FontCase {
    int font;
    int size;
    int bearing;  // pixels between the advance box's ends and the ink, at most
  };
  // Sizes 1..5 of the small font are bitmap faces (SmallFaceTextFillsItsBox); from size 5 the
  // triplex's strokes are closed into solid ones, which keeps them inside the same box.
  for (FontCase f :
       {FontCase{kSmallFont, 6, 2}, FontCase{kSmallFont, 9, 3}, FontCase{kTriplexFont, 2, 2},
        FontCase{kTriplexFont, 5, 5}, FontCase{kTriplexFont, 8, 8}}) {
    for (int direction : {kHorizDir, kVertDir}) {
      for (const Justification& j : kJustifications) {
        SCOPED_TRACE(::testing::Message()
                     << "font " << f.font << " size " << f.size << ", direction " << direction
                     << ", justify " << j.horizontal << "/" << j.vertical);
        ClearDevice();
        SetTextStyle(f.font, direction, f.size);
        SetTextJustify(j.horizontal, j.vertical);
        int width = TextWidth(text);
        int height = TextHeight(text);
        int left = -Part(width, j.left);
        int top = -Part(height, j.top);
        OutTextXY(kX, kY, text);
        Box lit = LitBox();
        Box inner = Place(kX, kY, direction == kVertDir, left + f.bearing, top,
                          left + width - 1 - f.bearing, top + height);
        Box outer = Place(kX, kY, direction == kVertDir, left, top, left + width - 1, top + height);
        if (direction == kHorizDir) {
          EXPECT_EQ(lit.y1, outer.y1);
          EXPECT_EQ(lit.y2, outer.y2);
          EXPECT_GE(lit.x1, outer.x1);
          EXPECT_LE(lit.x1, inner.x1);
          EXPECT_LE(lit.x2, outer.x2);
          EXPECT_GE(lit.x2, inner.x2);
        } else {
          EXPECT_EQ(lit.x1, outer.x1);
          EXPECT_EQ(lit.x2, outer.x2);
          EXPECT_GE(lit.y1, outer.y1);
          EXPECT_LE(lit.y1, inner.y1);
          EXPECT_LE(lit.y2, outer.y2);
          EXPECT_GE(lit.y2, inner.y2);
        }
      }
    }
  }
}

TEST_F(TextTest, OutTextAdvancesByTheWidthOnlyWhenLeftJustified) {
  struct Case {
    int font;
    int direction;
    int horizontal;
  };
  for (Case c :
       {Case{kDefaultFont, kHorizDir, kLeftText}, Case{kDefaultFont, kVertDir, kLeftText},
        Case{kSmallFont, kHorizDir, kLeftText}, Case{kTriplexFont, kVertDir, kLeftText},
        Case{kTriplexFont, kHorizDir, kCenterText}, Case{kDefaultFont, kVertDir, kRightText},
        Case{kSmallFont, kVertDir, kCenterText}}) {
    SCOPED_TRACE(::testing::Message() << "font " << c.font << ", direction " << c.direction
                                      << ", justify " << c.horizontal);
    SetTextStyle(c.font, c.direction, 3);
    SetTextJustify(c.horizontal, kTopText);
    MoveTo(300, 200);
    int width = TextWidth("Kobaltika");
    OutText("Kobaltika");
    bool moves = c.horizontal == kLeftText;
    EXPECT_EQ(GetX(), c.direction == kHorizDir && moves ? 300 + width : 300);
    EXPECT_EQ(GetY(), c.direction == kVertDir && moves ? 200 - width : 200);
    OutTextXY(10, 10, "Kobaltika");
    EXPECT_EQ(GetX(), c.direction == kHorizDir && moves ? 300 + width : 300);
    EXPECT_EQ(GetY(), c.direction == kVertDir && moves ? 200 - width : 200);
  }
}

// Drawn piece by piece with OutText, a text leaves the same pixels as drawn whole: the advance
// used in drawing is the one TextWidth reports.
TEST_F(TextTest, PiecesDrawnInTurnMatchTheWholeText) {
  for (int font : {kDefaultFont, kSmallFont, kTriplexFont}) {
    for (int direction : {kHorizDir, kVertDir}) {
      SCOPED_TRACE(::testing::Message() << "font " << font << ", direction " << direction);
      SetTextStyle(font, direction, 3);
      SetTextJustify(kLeftText, kBottomText);
      ClearDevice();
      MoveTo(40, 300);
      OutText("Prodaja VRAN-ja");
      std::vector<std::uint8_t> whole = Device().pages[0];
      ClearDevice();
      MoveTo(40, 300);
      for (std::string_view piece : {"Pro", "d", "aja VR", "AN-ja"}) {
        OutText(piece);
      }
      EXPECT_TRUE(Device().pages[0] == whole);
      EXPECT_GT(CountLit(0), 100);
    }
  }
}

TEST_F(TextTest, ClippingKeepsTextInsideTheViewport) {
  const Box viewPort{200, 100, 300, 160};
  for (int font : {kDefaultFont, kSmallFont, kTriplexFont}) {
    for (int direction : {kHorizDir, kVertDir}) {
      SCOPED_TRACE(::testing::Message() << "font " << font << ", direction " << direction);
      SetTextStyle(font, direction, 5);
      SetTextJustify(kCenterText, kCenterText);
      // Texts centred on the viewport's four corners, drawn clipped and then not.
      for (bool clip : {true, false}) {
        SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
        ClearDevice();
        SetViewPort(viewPort.x1, viewPort.y1, viewPort.x2, viewPort.y2, clip);
        for (int x : {0, 100}) {
          for (int y : {0, 60}) {
            OutTextXY(x, y, "WMW");
          }
        }
        Box lit = LitBox();
        if (clip) {
          EXPECT_GE(lit.x1, viewPort.x1);
          EXPECT_GE(lit.y1, viewPort.y1);
          EXPECT_LE(lit.x2, viewPort.x2);
          EXPECT_LE(lit.y2, viewPort.y2);
          EXPECT_GT(CountLit(0), 50);
        } else {
          EXPECT_LT(lit.x1, viewPort.x1);
          EXPECT_LT(lit.y1, viewPort.y1);
          EXPECT_GT(lit.x2, viewPort.x2);
          EXPECT_GT(lit.y2, viewPort.y2);
        }
      }
    }
  }
}

TEST_F(TextTest, BitmapGlyphIsTheFontsCellInSizeBlocks) {
  const BitmapGlyph& a = BitmapFont8x8()['A'];
  for (int size : {1, 2, 5}) {
    for (int direction : {kHorizDir, kVertDir}) {
      SCOPED_TRACE(::testing::Message() << "size " << size << ", direction " << direction);
      SetColor(9);
      SetFillStyle(kSolidFill, 3);
      Bar(0, 0, GetMaxX(), GetMaxY());
      SetTextStyle(kDefaultFont, direction, size);
      SetTextJustify(kLeftText, kTopText);
      OutTextXY(100, 200, "A");
      SetTextStyle(kDefaultFont, kHorizDir, 1);
      for (int row = 0; row < 8 * size; ++row) {
        for (int column = 0; column < 8 * size; ++column) {
          bool set = (a[static_cast<std::size_t>(row / size)] >> (7 - column / size)) & 1;
          int x = direction == kHorizDir ? 100 + column : 100 + row;
          int y = direction == kHorizDir ? 200 + row : 200 - column - 1;
          // Clear bits leave the background as it was.
          ASSERT_EQ(Pixel(x, y), set ? 9 : 3) << "cell row " << row << ", column " << column;
        }
      }
    }
  }
}

TEST_F(TextTest, CodesTheFontLacksDrawNothingButAdvance) {
  const std::string_view missing("\0", 1);
  SetTextJustify(kLeftText, kTopText);
  SetTextStyle(kDefaultFont, kHorizDir, 2);
  EXPECT_EQ(TextWidth(missing), 16);
  SetTextStyle(kSmallFont, kHorizDir, 4);
  EXPECT_EQ(TextWidth(missing), TextWidth(" "));
  EXPECT_EQ(TextWidth("\xC8"), TextWidth(" "));
  for (int font : {kDefaultFont, kSmallFont, kTriplexFont}) {
    SetTextStyle(font, kHorizDir, 4);
    MoveTo(10, 10);
    OutText(missing);
    OutText("\xC8");
    EXPECT_EQ(CountLit(0), 0);
    EXPECT_EQ(GetX(), 10 + TextWidth(missing) + TextWidth("\xC8"));
  }
}

TEST_F(TextTest, TextIsCutToTwoHundredFiftyFiveCharacters) {
  // The text starts off the screen's left edge so that its 255th character ends at column 599:
  // a 256th would light the columns after it.
  SetTextStyle(kSmallFont, kHorizDir, 1);
  SetTextJustify(kLeftText, kBottomText);
  const int advance = TextWidth("I");
  std::string text(300, 'I');
  EXPECT_EQ(TextWidth(text), 255 * advance);
  MoveTo(600 - 255 * advance, 100);
  OutText(text);
  EXPECT_EQ(GetX(), 600);
  EXPECT_GE(LitBox().x2, 600 - advance);
  EXPECT_LT(LitBox().x2, 600);
  SetTextStyle(kDefaultFont, kHorizDir, 1);
  EXPECT_EQ(TextWidth(text), 8 * 255);
}

// Stroked glyphs are thin solid lines whatever line style and width are set.
TEST_F(TextTest, StrokesIgnoreTheLineStyle) {
  SetTextStyle(kTriplexFont, kHorizDir, 6);
  SetTextJustify(kLeftText, kTopText);
  OutTextXY(20, 20, "Mrak");
  std::vector<std::uint8_t> solid = Device().pages[0];
  ClearDevice();
  SetLineStyle(kDottedLn, 0, kThickWidth);
  OutTextXY(20, 20, "Mrak");
  EXPECT_TRUE(Device().pages[0] == solid);
}

TEST_F(TextTest, StrokedSizesScaleFromTheBase) {
  struct Case {
    int font;
    int size;
    int capitals;
  };
  for (Case c : {Case{kSmallFont, 6, 9}, Case{kSmallFont, 8, 12}, Case{kSmallFont, 10, 15},
                 Case{kTriplexFont, 4, 20}, Case{kTriplexFont, 8, 40}, Case{kTriplexFont, 1, 5}}) {
    SCOPED_TRACE(::testing::Message() << "font " << c.font << ", size " << c.size);
    ClearDevice();
    SetTextStyle(c.font, kHorizDir, c.size);
    SetTextJustify(kLeftText, kBottomText);
    EXPECT_EQ(TextHeight("H"), c.capitals);
    OutTextXY(100, 200, "H");
    Box lit = LitBox();
    EXPECT_EQ(lit.y2, 200);  // the baseline
    EXPECT_EQ(lit.y2 - lit.y1, c.capitals);
  }
  SetTextStyle(kSmallFont, kHorizDir, 6);
  int small6 = TextWidth("INVENTAR");
  SetTextStyle(kSmallFont, kHorizDir, 9);
  EXPECT_NEAR(TextWidth("INVENTAR"), small6 * 3 / 2, 6);
}

// The small font at sizes 1..5 is a bitmap face: its capitals fill the text box's rows exactly
// (the last on y - 1 when bottom-justified, like the 8x8 cell), each size's capitals at least as
// tall as the size before, and the ink stays within the advance box that TextWidth reports.
TEST_F(TextTest, SmallFaceTextFillsItsBox) {
  constexpr int kX = 320;
  constexpr int kY = 175;
  int previous = 0;
  for (int size = 1; size <= 5; ++size) {
    SetTextStyle(kSmallFont, kHorizDir, size);
    const int height = TextHeight("H");
    EXPECT_GE(height, std::max(previous, 5)) << "size " << size;
    previous = height;
    for (int direction : {kHorizDir, kVertDir}) {
      for (const Justification& j : kJustifications) {
        SCOPED_TRACE(::testing::Message() << "size " << size << ", direction " << direction
                                          << ", justify " << j.horizontal << "/" << j.vertical);
        ClearDevice();
        SetTextStyle(kSmallFont, direction, size);
        SetTextJustify(j.horizontal, j.vertical);
        const int width = TextWidth("HEH");
        const int left = -Part(width, j.left);
        const int top = -Part(height, j.top);
        OutTextXY(kX, kY, "HEH");
        const Box lit = LitBox();
        const Box box =
            Place(kX, kY, direction == kVertDir, left, top, left + width - 1, top + height - 1);
        if (direction == kHorizDir) {
          EXPECT_EQ(lit.y1, box.y1);
          EXPECT_EQ(lit.y2, box.y2);
          EXPECT_GE(lit.x1, box.x1);
          EXPECT_LE(lit.x2, box.x2);
        } else {
          EXPECT_EQ(lit.x1, box.x1);
          EXPECT_EQ(lit.x2, box.x2);
          EXPECT_GE(lit.y1, box.y1);
          EXPECT_LE(lit.y2, box.y2);
        }
      }
    }
  }
}

// The pixels one character lights, drawn alone top-left justified at (100, 100), as offsets.
std::vector<std::pair<int, int>> CharacterPixels(char c) {
  ClearDevice();
  SetTextJustify(kLeftText, kTopText);
  OutTextXY(100, 100, std::string(1, c));
  std::vector<std::pair<int, int>> pixels;
  for (int y = 80; y < 140; ++y) {
    for (int x = 90; x < 140; ++x) {
      if (Device().pages[0][static_cast<std::size_t>(y) * Device().width + x] != 0) {
        pixels.emplace_back(x - 100, y - 100);
      }
    }
  }
  return pixels;
}

// No two printable characters of the small font look the same at the sizes that are read on
// screen: not 8 and B, s and a, t and b, o and c, e and a.
TEST_F(TextTest, SmallCharactersAreAllDifferent) {
  for (int size = 1; size <= 5; ++size) {
    SetTextStyle(kSmallFont, kHorizDir, size);
    std::vector<std::vector<std::pair<int, int>>> seen;
    for (char c = '!'; c <= '~'; ++c) {
      seen.push_back(CharacterPixels(c));
      ASSERT_FALSE(seen.back().empty()) << "size " << size << " '" << c << "'";
      for (char other = '!'; other < c; ++other) {
        EXPECT_NE(seen[static_cast<std::size_t>(other - '!')], seen.back())
            << "size " << size << ": '" << other << "' and '" << c << "'";
      }
    }
  }
}

// In the status line every capital stands clear of the next one: at least one column of
// background lies between their inks (E, L and P of HELP included).
TEST_F(TextTest, StatusLineCapitalsStandApart) {
  SetTextStyle(kSmallFont, kHorizDir, 4);
  SetTextJustify(kLeftText, kBottomText);
  auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
  auto inkColumns = [](std::string_view text, std::size_t at) {
    ClearDevice();
    OutTextXY(10 + TextWidth(text.substr(0, at)), 300, text.substr(at, 1));
    return LitBox();
  };
  for (std::size_t i = 0; i + 1 < kStatusLine.size(); ++i) {
    if (!capital(kStatusLine[i]) || !capital(kStatusLine[i + 1])) {
      continue;
    }
    const Box first = inkColumns(kStatusLine, i);
    const Box second = inkColumns(kStatusLine, i + 1);
    EXPECT_LT(first.x2 + 1, second.x1) << kStatusLine.substr(i, 2) << " at " << i;
  }
}

// The pixels of each character of a text, drawn left/top-justified at (10, 10) of the active
// page: each character's are those its text lights that the text before it did not.
std::vector<std::vector<std::pair<int, int>>> GlyphPixels(std::string_view text) {
  constexpr int kLeft = 10;
  constexpr int kTop = 10;
  SetTextJustify(kLeftText, kTopText);
  const int right = std::min(kLeft + TextWidth(text) + 40, GetMaxX());
  const int bottom = kTop + 3 * TextHeight("H");
  std::vector<bool> before(static_cast<std::size_t>((right + 1) * (bottom + 1)), false);
  std::vector<std::vector<std::pair<int, int>>> glyphs;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    SetFillStyle(kSolidFill, 0);
    Bar(0, 0, right, bottom);
    SetColor(15);
    OutTextXY(kLeft, kTop, text.substr(0, i));
    std::vector<std::pair<int, int>>& glyph = glyphs.emplace_back();
    for (int y = 0; y <= bottom; ++y) {
      for (int x = 0; x <= right; ++x) {
        const bool lit = GetPixel(x, y) != 0;
        const std::size_t at = static_cast<std::size_t>(y * (right + 1) + x);
        if (lit && !before[at]) {
          glyph.emplace_back(x, y);
        }
        before[at] = lit;
      }
    }
  }
  return glyphs;
}

// Whether two pixels of the sets touch, side by side, above each other or corner to corner.
bool Touch(const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b) {
  for (const auto& [ax, ay] : a) {
    for (const auto& [bx, by] : b) {
      if (std::abs(ax - bx) <= 1 && std::abs(ay - by) <= 1) {
        return true;
      }
    }
  }
  return false;
}

// The background columns between the ink of two pixel sets, the first left of the second.
int ClearColumns(const std::vector<std::pair<int, int>>& left,
                 const std::vector<std::pair<int, int>>& right) {
  int leftEnd = INT_MIN;
  int rightStart = INT_MAX;
  for (const auto& pixel : left) {
    leftEnd = std::max(leftEnd, pixel.first);
  }
  for (const auto& pixel : right) {
    rightStart = std::min(rightStart, pixel.first);
  }
  return rightStart - leftEnd - 1;
}

// The small font's glyphs never touch: not in the status line (F2, F6 to F9 once did), nor
// in the game's other texts at size 4, nor for any two characters at the sizes read on screen.
TEST_F(TextTest, SmallFontGlyphsNeverTouch) {
  SetTextStyle(kSmallFont, kHorizDir, 4);
  for (std::string_view text : {kStatusLine, std::string_view("Prodaja VRAN-ja i MRAK-a"),
                                std::string_view("u milionima primeraka"),
                                std::string_view("1> zgrada Mrak-a 12> pecarosi autobusi")}) {
    const auto glyphs = GlyphPixels(text);
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
      EXPECT_FALSE(Touch(glyphs[i], glyphs[i + 1])) << text.substr(i, 2) << " of " << text;
    }
  }
  for (int size = 1; size <= 5; ++size) {
    SetTextStyle(kSmallFont, kHorizDir, size);
    for (char first = '!'; first <= '~'; ++first) {
      for (char second = '!'; second <= '~'; ++second) {
        const std::string pair = {first, second};
        const auto glyphs = GlyphPixels(pair);
        EXPECT_FALSE(Touch(glyphs[0], glyphs[1])) << "size " << size << ": " << pair;
      }
    }
  }
}

// A word space stands clear: between the ink of the words at least the space's width and one
// column more, after a letter whose tail reaches past its advance (a) as after any other; and
// wider than the gap between two letters of a word.
TEST_F(TextTest, SmallFontWordSpacesAreWiderThanLetterGaps) {
  for (int size = 1; size <= 5; ++size) {
    SetTextStyle(kSmallFont, kHorizDir, size);
    const int space = TextWidth(" ");
    for (char letter = 'a'; letter <= 'z'; ++letter) {
      for (std::string_view after : {"i", "a", "l", "j"}) {
        const std::string word = std::string(1, letter) + std::string(after);
        const std::string words = std::string(1, letter) + " " + std::string(after);
        const auto joined = GlyphPixels(word);
        const auto apart = GlyphPixels(words);
        EXPECT_GE(ClearColumns(apart[0], apart[2]), space + 1) << "size " << size << ": " << words;
        EXPECT_GT(ClearColumns(apart[0], apart[2]), ClearColumns(joined[0], joined[1]) + 1)
            << "size " << size << ": " << words << " and " << word;
      }
    }
  }
}

// Letters the faces drew alike are told apart at size 4, where the game's status line, gauge
// and bus map are written: t is shorter than f and has a foot where f has none, and V narrows
// row by row to a point of one pixel where U keeps upright sides and a flat bottom.
TEST_F(TextTest, SmallFontTellsTFromFAndVFromU) {
  SetTextStyle(kSmallFont, kHorizDir, 4);
  // The columns of each row of a character drawn alone, top row first.
  auto rows = [](char c) {
    std::map<int, std::vector<int>> columns;
    const auto glyphs = GlyphPixels(std::string(1, c));
    for (const auto& [x, y] : glyphs[0]) {
      columns[y].push_back(x);
    }
    std::vector<std::vector<int>> ordered;
    for (auto& [y, row] : columns) {
      std::sort(row.begin(), row.end());
      ordered.push_back(row);
    }
    return ordered;
  };
  EXPECT_EQ(rows('t').back().size(), 2u) << "the foot of t";
  EXPECT_EQ(rows('f').back().size(), 1u) << "f stands on its stem";
  EXPECT_LT(rows('t').size(), rows('f').size()) << "t stays under the ascender of f";
  const auto v = rows('V');
  EXPECT_EQ(v.back().size(), 1u) << "the point of V";
  for (std::size_t row = 1; row < v.size(); ++row) {
    const int width = v[row].back() - v[row].front();
    EXPECT_LE(width, v[row - 1].back() - v[row - 1].front()) << "row " << row << " of V";
    if (row >= 2) {
      EXPECT_LT(width, v[row - 2].back() - v[row - 2].front() + (row + 1 == v.size() ? 1 : 0))
          << "V narrows every second row, row " << row;
    }
  }
  const auto u = rows('U');
  EXPECT_GT(u.back().size(), 1u) << "the flat bottom of U";
  EXPECT_EQ(u[u.size() - 2].back() - u[u.size() - 2].front(), u[0].back() - u[0].front())
      << "U's sides stand upright";
}

// The title's triplex at size 8 is solid: no background pixel inside the text has ink on both
// sides of it, across or down, as the parallel hairlines of a thick stroke had.
TEST_F(TextTest, TitleTriplexHasNoGapsInsideItsStrokes) {
  SetTextStyle(kTriplexFont, kHorizDir, 8);
  SetTextJustify(kCenterText, kCenterText);
  OutTextXY(320, 100, "VRAN 4");
  const Box lit = LitBox();
  ASSERT_FALSE(lit.Empty()) << "the title drew nothing";
  int gaps = 0;
  for (int y = lit.y1 + 1; y < lit.y2; ++y) {
    for (int x = lit.x1 + 1; x < lit.x2; ++x) {
      if (Pixel(x, y) != 0) {
        continue;
      }
      const bool across = Pixel(x - 1, y) != 0 && Pixel(x + 1, y) != 0;
      const bool down = Pixel(x, y - 1) != 0 && Pixel(x, y + 1) != 0;
      gaps += across || down ? 1 : 0;
    }
  }
  EXPECT_EQ(gaps, 0);
}

// The game's own lines fit where it puts them.
TEST_F(TextTest, GameTitlesAndStatusLineFit) {
  SetTextStyle(kSmallFont, kHorizDir, 4);
  RecordProperty("status_line_width", TextWidth(kStatusLine));
  EXPECT_LE(TextWidth(kStatusLine), 640);
  EXPECT_LE(TextWidth("Prodaja VRAN-ja i MRAK-a"), 160);
  SetTextStyle(kTriplexFont, kHorizDir, 8);
  SetTextJustify(kCenterText, kCenterText);
  OutTextXY(320, 30, "VRAN 4");
  Box lit = LitBox();
  EXPECT_GE(lit.y1, 0);
  EXPECT_LE(lit.y2, 90);
  EXPECT_LE(std::abs((lit.x1 + lit.x2) / 2 - 320), 3);
}

// The sample sheets, made by the test card tool for looking at (in build/test-output), probed
// text by text: each one drawn alone stands on the screen inside its justified box, its 8x8
// texts are the font's cells pixel for pixel, its stroked texts reach the box's top edge and
// its baseline, and no two of its texts touch.
class SampleSheetTest : public TextTest, public ::testing::WithParamInterface<SampleSheet (*)()> {
 protected:
  struct Point {
    int x;
    int y;
    bool operator==(const Point&) const = default;
    bool operator<(const Point& other) const { return y != other.y ? y < other.y : x < other.x; }
  };

  // The pixels the text lights when drawn alone, on page 1, in the order of the page's rows.
  static std::vector<Point> Alone(const SheetText& text) {
    SetActivePage(1);
    ClearDevice();
    DrawSheetText(text);
    std::vector<Point> lit;
    for (int y = 0; y <= GetMaxY(); ++y) {
      for (int x = 0; x <= GetMaxX(); ++x) {
        if (Pixel(1, x, y) != 0) {
          lit.push_back({x, y});
        }
      }
    }
    SetActivePage(0);
    return lit;
  }

  // Offsets of the text's advance box from its reference point, before an upwards text turns.
  struct Offsets {
    int left;
    int top;
    int width;
    int height;
  };
  static Offsets BoxOffsets(const SheetText& text) {
    SetTextStyle(text.font, text.direction, text.size);
    const int width = TextWidth(text.text);
    const int height = TextHeight(text.text);
    return {-Part(width, text.horizontal), -Part(height, 2 - text.vertical), width, height};
  }

  // Where a text's ink may be: its advance box; for the stroked fonts also the column after it,
  // where the last stroke may end, room below the baseline for the descenders of g and q (half
  // the height) and above the top for ascenders taller than the capitals (a sixth).
  static Box Allowed(const SheetText& text) {
    const Offsets box = BoxOffsets(text);
    if (text.font == kDefaultFont) {
      return Place(text.x, text.y, text.direction == kVertDir, box.left, box.top,
                   box.left + box.width - 1, box.top + box.height - 1);
    }
    return Place(text.x, text.y, text.direction == kVertDir, box.left, box.top - box.height / 6,
                 box.left + box.width, box.top + box.height + box.height / 2 + 1);
  }

  // The pixels of an 8x8 text: the font's cells in size-by-size blocks along the advance box.
  static std::vector<Point> BitmapPixels(const SheetText& text) {
    const Offsets box = BoxOffsets(text);
    std::vector<Point> pixels;
    for (std::size_t i = 0; i < text.text.size(); ++i) {
      const BitmapGlyph& cell = BitmapFont8x8()[static_cast<unsigned char>(text.text[i])];
      for (int row = 0; row < 8 * text.size; ++row) {
        for (int column = 0; column < 8 * text.size; ++column) {
          if ((cell[static_cast<std::size_t>(row / text.size)] >> (7 - column / text.size)) & 1) {
            const int dx = box.left + 8 * text.size * static_cast<int>(i) + column;
            const int dy = box.top + row;
            const Box at = Place(text.x, text.y, text.direction == kVertDir, dx, dy, dx, dy);
            pixels.push_back({at.x1, at.y1});
          }
        }
      }
    }
    std::sort(pixels.begin(), pixels.end());
    return pixels;
  }
};

TEST_P(SampleSheetTest, EveryTextStandsInItsBoxApartFromTheOthers) {
  const SampleSheet sheet = GetParam()();
  DrawSampleSheet(sheet);
  const std::string path = SavePage(sheet.name, 0);
  std::vector<std::vector<Point>> drawn;
  for (const SheetText& text : sheet.texts) {
    SCOPED_TRACE(::testing::Message() << path << ": \"" << text.text << "\" font " << text.font
                                      << " size " << text.size << " direction " << text.direction);
    const std::vector<Point> lit = Alone(text);
    ASSERT_FALSE(lit.empty());
    const Offsets box = BoxOffsets(text);
    const Box advance = Place(text.x, text.y, text.direction == kVertDir, box.left, box.top,
                              box.left + box.width - 1, box.top + box.height - 1);
    EXPECT_GE(advance.x1, 0);
    EXPECT_GE(advance.y1, 0);
    EXPECT_LE(advance.x2, GetMaxX());
    EXPECT_LE(advance.y2, GetMaxY());
    const Box allowed = Allowed(text);
    Box ink{GetMaxX(), GetMaxY(), 0, 0};
    for (const Point& p : lit) {
      ink = {std::min(ink.x1, p.x), std::min(ink.y1, p.y), std::max(ink.x2, p.x),
             std::max(ink.y2, p.y)};
    }
    EXPECT_GE(ink.x1, allowed.x1);
    EXPECT_GE(ink.y1, allowed.y1);
    EXPECT_LE(ink.x2, allowed.x2);
    EXPECT_LE(ink.y2, allowed.y2);
    if (text.font == kDefaultFont) {
      EXPECT_TRUE(lit == BitmapPixels(text));
    } else {
      // The capitals reach from the advance box's top edge down to the baseline row under it.
      const Box top = Place(text.x, text.y, text.direction == kVertDir, 0, box.top, 0, box.top);
      const Box base = Place(text.x, text.y, text.direction == kVertDir, 0, box.top + box.height, 0,
                             box.top + box.height);
      auto reaches = [&](const Box& line) {
        return std::any_of(lit.begin(), lit.end(), [&](const Point& p) {
          return text.direction == kVertDir ? p.x == line.x1 : p.y == line.y1;
        });
      };
      EXPECT_TRUE(reaches(top));
      EXPECT_TRUE(reaches(base));
    }
    for (std::size_t other = 0; other < drawn.size(); ++other) {
      const bool touches = std::any_of(lit.begin(), lit.end(), [&](const Point& p) {
        return std::binary_search(drawn[other].begin(), drawn[other].end(), p);
      });
      EXPECT_FALSE(touches) << "with \"" << sheet.texts[other].text << "\"";
    }
    drawn.push_back(lit);
  }
}

std::string SheetName(const ::testing::TestParamInfo<SampleSheet (*)()>& info) {
  static const char* const kNames[] = {"Fonts", "Justifications", "GameLines"};
  return kNames[info.index];
}

INSTANTIATE_TEST_SUITE_P(Sheets, SampleSheetTest,
                         ::testing::Values(FontsSheet, JustificationsSheet, GameLinesSheet),
                         SheetName);

// The shop sign of the game lines stands inside its frame.
TEST_F(TextTest, ShopSignStandsInsideItsFrame) {
  DrawSampleSheet(GameLinesSheet());
  for (int x = 8; x <= 168; ++x) {
    EXPECT_EQ(Pixel(x, 176), 15) << x;
    EXPECT_EQ(Pixel(x, 190), 15) << x;
  }
  SetActivePage(1);
  ClearDevice();
  int signs = 0;
  for (const SheetText& text : GameLinesSheet().texts) {
    if (text.text == "Prodaja VRAN-ja i MRAK-a") {
      DrawSheetText(text);
      ++signs;
    }
  }
  const Box lit = LitBox();
  SetActivePage(0);
  ASSERT_EQ(signs, 1) << "the sheet's shop sign";
  ASSERT_FALSE(lit.Empty());
  EXPECT_GT(lit.x1, 8);
  EXPECT_GT(lit.y1, 176);
  EXPECT_LT(lit.x2, 168);
  EXPECT_LT(lit.y2, 190);
}

}  // namespace
}  // namespace ui::testing
