// The intro: the signature's pen lifts, where the slides stop, which steps a key skips and when,
// the key read at the end, and the runtime errors of its files.
#include "screens/intro.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/scratch_dir.h"
#include "tests/ui/screen_fixture.h"
#include "ui/graph.h"
#include "ui/graph_state.h"
#include "ui/input.h"
#include "ui/program_end.h"

namespace screens {
namespace {

constexpr int kPictureWidth = 101;
constexpr int kPictureHeight = 121;
constexpr int kSlideTop = 100;
constexpr int kRowX[4] = {118, 226, 334, 448};  // where blocks 0..3 end up
constexpr std::uint8_t kKey = ' ';

struct Point {
  int x;
  int y;
};

// A signature of a few strokes with pen lifts between them, above the pictures.
std::vector<Point> Handwriting() {
  std::vector<Point> points;
  for (int t = 0; t <= 120; ++t) {  // a looping line across
    points.push_back({static_cast<int>(170 + 2.4 * t + 9 * std::sin(t / 2.6)),
                      static_cast<int>(48 + 16 * std::sin(t / 6.0) - 10 * std::cos(t / 2.6))});
  }
  for (int t = 0; t <= 40; ++t) {  // the underline, after a lift
    points.push_back({180 + 8 * t, 78 - t / 8});
  }
  for (int t = 0; t <= 12; ++t) {  // a dash over it, after another lift
    points.push_back({300 + 3 * t, 18});
  }
  return points;
}

std::string PenPoints(const std::vector<Point>& points) {
  std::string bytes;
  for (const Point& p : points) {
    for (int value : {p.x, p.y}) {
      bytes.push_back(static_cast<char>(value & 0xFF));
      bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    }
  }
  return bytes;
}

struct Mode {
  ui::Adapter adapter;
  bool mono;
  const char* name;
  ui::Adapter pictures;  // the display the picture file is made for
};

constexpr Mode kColour{ui::Adapter::kVga, false, "vga", ui::Adapter::kVga};
constexpr Mode kHercules{ui::Adapter::kHercules, true, "hercules", ui::Adapter::kHercules};
// The EGA with a monochrome display draws the mono screens, from the Hercules picture file.
constexpr Mode kEgaMono{ui::Adapter::kEgaMono, true, "egamono", ui::Adapter::kHercules};

class IntroTest : public ui::testing::ScreenTest {
 protected:
  void SetUp() override { Start(kColour); }

  // Opens the device in the mode and writes the picture file of the mode and a signature.
  void Start(const Mode& mode) {
    mode_ = mode;
    Open(mode.pictures);
    MakePictures();
    Open(mode.adapter);  // fresh settings and blank pages for the intro
    engine::testing::ScratchDir::WriteBytes(PictureFile(), pictureFile_);
    WriteSignature(Handwriting());
  }

  const char* PictureFile() const { return mode_.mono ? "pic1herc.avd" : "pic1.avd"; }
  static void WriteSignature(const std::vector<Point>& points) {
    engine::testing::ScratchDir::WriteBytes("potpis.avd", PenPoints(points));
  }

  // Four pictures, each a patterned field with a frame, its number and a slanting bar, as
  // blocks of the picture file; their pixels are kept to find them on the pages.
  void MakePictures() {
    const int fields[4] = {2, 5, 6, 13};
    for (int k = 0; k < 4; ++k) {
      ui::SetFillStyle(mode_.mono ? k + 3 : ui::kSolidFill, mode_.mono ? 15 : fields[k]);
      ui::Bar(0, 0, kPictureWidth - 1, kPictureHeight - 1);
      ui::SetColor(mode_.mono ? 15 : 8);
      ui::SetLineStyle(ui::kSolidLn, 0, ui::kThickWidth);
      ui::Rectangle(1, 1, kPictureWidth - 2, kPictureHeight - 2);
      ui::SetLineStyle(ui::kSolidLn, 0, ui::kNormWidth);
      ui::SetFillStyle(ui::kSolidFill, 0);
      ui::Bar(30, 40, 70, 80);
      ui::SetColor(15);
      ui::SetTextStyle(ui::kDefaultFont, ui::kHorizDir, 4);
      ui::SetTextJustify(ui::kCenterText, ui::kCenterText);
      ui::OutTextXY(50, 61, std::to_string(k + 1));
      ui::Line(10, 110 - 10 * k, 90, 95 - 20 * k);
      std::vector<std::uint8_t> block(ui::ImageSize(0, 0, 100, 120));
      ui::GetImage(0, 0, 100, 120, block);
      pictureFile_.append(block.begin(), block.end());
      std::vector<std::uint8_t> pixels;
      // A one-plane picture's set bits show as 15 where the display keeps four planes.
      const bool widened = mode_.pictures != mode_.adapter;
      for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
          const int value = Pixel(0, x, y);
          pixels.push_back(static_cast<std::uint8_t>(widened && value != 0 ? 15 : value));
        }
      }
      pictures_[k] = pixels;
    }
  }

  // Pixels of rows [firstRow, lastRow] of picture k placed at (x, y) on the page that differ from
  // the picture, leaving out screen columns [skipFrom, skipTo].
  int BlockMismatches(int page, int k, int x, int y, int firstRow = 0,
                      int lastRow = kPictureHeight - 1, int skipFrom = -1, int skipTo = -1) const {
    int mismatches = 0;
    for (int row = firstRow; row <= lastRow; ++row) {
      for (int column = 0; column < kPictureWidth; ++column) {
        int sx = x + column;
        if (sx >= skipFrom && sx <= skipTo) {
          continue;
        }
        mismatches += Pixel(page, sx, y + row) != pictures_[k][row * kPictureWidth + column];
      }
    }
    return mismatches;
  }
  bool ShowsBlock(int page, int k, int x) const {
    return BlockMismatches(page, k, x, kSlideTop) == 0;
  }

  // Runs the intro; at the first poll for a key for which the condition holds, a key arrives
  // `delayMicros` later.
  void RunWithKeyWhen(std::function<bool()> condition, std::uint64_t delayMicros = 0) {
    bool fired = false;
    backend->SetOnWaitForKey([&, condition] {
      if (!fired && condition()) {
        fired = true;
        backend->QueueKey(kKey, backend->NowMicros() + delayMicros);
      }
    });
    RunIntro(mode_.mono);
    backend->SetOnWaitForKey({});
    EXPECT_TRUE(fired);
    EXPECT_EQ(ui::WaitingKeyCodes(), 0u) << "the key was read";
  }
  static bool SubtitleStarted() { return ui::Device().font == ui::kTriplexFont; }

  // Lit pixels of rows [top, bottom] of a page.
  static int LitInRows(int page, int top, int bottom) {
    int lit = 0;
    for (int y = top; y <= bottom; ++y) {
      for (int x = 0; x <= ui::GetMaxX(); ++x) {
        lit += Pixel(page, x, y) != 0;
      }
    }
    return lit;
  }

  // A colour as the pages store it: 0 or 1 on Hercules.
  static int Stored(int colour) { return ui::Device().onePlane ? (colour != 0 ? 1 : 0) : colour; }
  int Pen() const { return Stored(mode_.mono ? 15 : 1); }
  int Bevel() const { return Stored(mode_.mono ? 15 : 3); }       // cyan / white
  int NumeralInk() const { return Stored(mode_.mono ? 15 : 4); }  // red / white
  bool HasPanel(int page) const {
    return Pixel(page, 310, 89) == Bevel() && Pixel(page, 310, 231) == Pen() &&
           Pixel(page, 99, 160) == Bevel() && Pixel(page, 521, 160) == Pen();
  }
  bool HasNumeral(int page) const {
    return Pixel(page, 290, 190) == NumeralInk() && Pixel(page, 350, 220) == NumeralInk() &&
           Pixel(page, 335, 250) == NumeralInk();
  }

  engine::testing::ScratchDir dir_;
  Mode mode_ = kColour;
  std::string pictureFile_;
  std::vector<std::uint8_t> pictures_[4];
};

class IntroModeTest : public IntroTest, public ::testing::WithParamInterface<Mode> {
 protected:
  void SetUp() override { Start(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Screens, IntroModeTest, ::testing::Values(kColour, kHercules, kEgaMono),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a key until the subtitle, the row shows the blocks in file order on both pages, and
// both pages carry the panel with its bevel and the numeral.
TEST_P(IntroModeTest, FullRunBuildsTheRowAndThePanelOnBothPages) {
  RunWithKeyWhen(SubtitleStarted);
  for (int page = 0; page <= 1; ++page) {
    for (int k = 0; k < 4; ++k) {
      // The rows above the numeral, without the panel's right edge that crosses block 3.
      EXPECT_EQ(BlockMismatches(page, k, kRowX[k], kSlideTop, 0, 50, 516, 522), 0)
          << "block " << k << " on page " << page;
    }
    EXPECT_TRUE(HasPanel(page)) << page;
    EXPECT_TRUE(HasNumeral(page)) << page;
  }
  if (!GetParam().mono) {
    EXPECT_EQ(Pixel(0, 310, 92), 1) << "the blue frame shows under the cyan top edge";
  }
}

// The numeral's discs fill (254, 154)-(366, 277): the diagonal from (320, 160) down to
// (260, 220), the crossbar to (360, 220) and the stem from (335, 205) to (335, 270). The thick
// frame: cyan top and left edges of 3 pixels round rows and columns 90 and 100, the blue
// rectangle inside them and the blue bottom and right edges outside it.
TEST_F(IntroTest, PanelAndNumeralStandExactlyWhereTheyAreDrawn) {
  RunWithKeyWhen(SubtitleStarted);
  for (int page = 0; page <= 1; ++page) {
    SCOPED_TRACE(page);
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    for (int y = 0; y <= ui::GetMaxY(); ++y) {
      for (int x = 0; x <= ui::GetMaxX(); ++x) {
        if (Pixel(page, x, y) == 4) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
      }
    }
    EXPECT_EQ(left, 254);
    EXPECT_EQ(right, 366);
    EXPECT_EQ(top, 154);
    EXPECT_EQ(bottom, 277);
    // Across the top edge at column 310, the left edge at row 95 (above the pictures), the right
    // edge at row 95 and the bottom edge at column 200 (below the pictures).
    const int acrossTop[] = {0, 3, 3, 3, 1, 0};  // rows 88..93
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(Pixel(page, 310, 88 + i), acrossTop[i]) << "row " << 88 + i;
      EXPECT_EQ(Pixel(page, 98 + i, 95), acrossTop[i]) << "column " << 98 + i;
    }
    const int acrossRight[] = {0, 1, 1, 1, 1, 0};  // columns 517..522
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(Pixel(page, 517 + i, 95), acrossRight[i]) << "column " << 517 + i;
      EXPECT_EQ(Pixel(page, 200, 227 + i), acrossRight[i]) << "row " << 227 + i;
    }
  }
}

// A key during slide 2 ends it where it stands, on both pages; slides 3 and 4 are put once at
// x 94 on page 0; the panel and the subtitle are skipped.
TEST_P(IntroModeTest, KeyDuringASlideLeavesTheLaterOnesAtTheStart) {
  RunWithKeyWhen([this] { return ShowsBlock(0, 2, 160) || ShowsBlock(1, 2, 160); });
  for (int page = 0; page <= 1; ++page) {
    EXPECT_TRUE(ShowsBlock(page, 3, 448)) << page;
    EXPECT_FALSE(HasPanel(page)) << page;
    EXPECT_EQ(LitInRows(page, 240, ui::GetMaxY()), 0) << "no subtitle on page " << page;
  }
  EXPECT_TRUE(ShowsBlock(1, 2, 160));
  EXPECT_EQ(BlockMismatches(0, 2, 160, kSlideTop, 0, kPictureHeight - 1, 94, 194), 0)
      << "page 0 shows slide 2 where it stopped, beside the later slides";
  EXPECT_TRUE(ShowsBlock(0, 0, 94));
  EXPECT_FALSE(ShowsBlock(1, 0, 94));
  EXPECT_FALSE(ShowsBlock(1, 1, 94));
}

// A key typed ahead stops the visible signature after its first point, which draws nothing;
// every later step that tests for a key is skipped, and the key is read.
TEST_P(IntroModeTest, KeyWaitingAtTheStartSkipsEverything) {
  backend->QueueKey(kKey, 0);
  RunIntro(GetParam().mono);
  EXPECT_EQ(CountLit(0), 0);
  EXPECT_EQ(CountLit(1), 0);
  EXPECT_EQ(ui::WaitingKeyCodes(), 0u);
  const ui::GraphicsState& g = ui::Device();
  EXPECT_EQ(g.backgroundColour, GetParam().mono ? 0 : 7);
  EXPECT_EQ(g.activePage, 1);
  EXPECT_EQ(g.visualPage, 1);
  EXPECT_EQ(g.font, ui::kTriplexFont);
  EXPECT_EQ(g.charSize, 7);
  EXPECT_EQ(g.horizontalJustify, ui::kCenterText);
  EXPECT_EQ(g.verticalJustify, ui::kCenterText);
}

TEST_F(IntroTest, FinalReadTakesOneCodeOfAnExtendedKey) {
  backend->QueueExtendedKey(ui::kScanF1, 0);
  RunIntro(false);
  ASSERT_EQ(ui::WaitingKeyCodes(), 1u);
  EXPECT_EQ(ui::ReadKey(), ui::kScanF1);
}

// A key arriving during the visible replay ends it before the next point; the hidden replay on
// page 1 then stops after its first point.
TEST_F(IntroTest, KeyDuringTheVisibleSignatureEndsIt) {
  std::vector<Point> points;
  for (int i = 0; i <= 20; ++i) {
    points.push_back({200 + 10 * i, 40});
  }
  WriteSignature(points);
  // Point i (from 1) is drawn (i - 1) x 3 ms after the replay's first test for a key and waited
  // for 3 ms: a key 16.5 ms after that test arrives while the sixth waits, so the line ends at
  // the sixth point, x 260.
  RunWithKeyWhen([] { return true; }, 16'500);
  EXPECT_EQ(Pixel(0, 200, 40), 1);
  EXPECT_EQ(Pixel(0, 260, 40), 1);
  EXPECT_EQ(Pixel(0, 263, 40), 0);
  EXPECT_EQ(CountLit(0), LitInRows(0, 35, 45));
  EXPECT_EQ(CountLit(1), 0);
}

struct PenCase {
  const char* name;
  std::vector<Point> points;
  bool line;  // the second point is joined to the first; otherwise only a dot marks it
};

class PenLiftTest : public IntroTest, public ::testing::WithParamInterface<PenCase> {};

INSTANTIATE_TEST_SUITE_P(Screens, PenLiftTest,
                         ::testing::Values(PenCase{"Right10", {{300, 40}, {310, 40}}, true},
                                           PenCase{"Up10", {{300, 40}, {300, 30}}, true},
                                           PenCase{"Diagonal10", {{300, 40}, {310, 50}}, true},
                                           PenCase{"Right11", {{300, 40}, {311, 40}}, false},
                                           PenCase{"Down11", {{300, 40}, {300, 51}}, false},
                                           PenCase{"Left11Up3", {{300, 40}, {289, 37}}, false},
                                           PenCase{"OneRecord", {{300, 40}}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Steps of up to 10 pixels are strokes, longer ones lifts that leave a single dot; the same
// signature stands on both pages. A single point draws nothing.
TEST_P(PenLiftTest, JumpsOverTenPixelsLiftThePen) {
  const PenCase& c = GetParam();
  std::string bytes = PenPoints(c.points);
  bytes += "\x07\x07\x07";  // bytes that fill no record are never read
  engine::testing::ScratchDir::WriteBytes("potpis.avd", bytes);
  RunWithKeyWhen(SubtitleStarted);
  const Point& last = c.points.back();
  for (int page = 0; page <= 1; ++page) {
    int lit = LitInRows(page, 0, 85);
    if (c.points.size() == 1) {
      EXPECT_EQ(lit, 0) << page;
    } else if (c.line) {
      const Point& first = c.points.front();
      EXPECT_GT(lit, 10) << page;
      EXPECT_EQ(Pixel(page, (first.x + last.x) / 2, (first.y + last.y) / 2), 1) << page;
      EXPECT_EQ(Pixel(page, last.x, last.y), 1) << page;
    } else {
      EXPECT_EQ(lit, 1) << page;
      EXPECT_EQ(Pixel(page, last.x, last.y), 1) << page;
    }
  }
}

// After a lift the pen starts the next stroke from the new point: the gap stays open.
TEST_F(IntroTest, AStrokeAfterALiftStartsAtItsOwnPoint) {
  WriteSignature({{200, 40}, {210, 40}, {240, 40}, {250, 40}});
  RunWithKeyWhen(SubtitleStarted);
  for (int page = 0; page <= 1; ++page) {
    EXPECT_EQ(Pixel(page, 205, 40), 1) << page;
    EXPECT_EQ(Pixel(page, 225, 40), 0) << page;
    EXPECT_EQ(Pixel(page, 245, 40), 1) << page;
  }
}

// The panel is drawn on both pages; the numeral only where no key waits at its own test.
TEST_F(IntroTest, KeyBeforePageOnesNumeralSkipsBothNumerals) {
  RunWithKeyWhen([this] { return HasPanel(1) && !HasNumeral(1); });
  EXPECT_TRUE(HasPanel(1));
  EXPECT_TRUE(HasPanel(0)) << "the outline is still drawn on page 0";
  EXPECT_FALSE(HasNumeral(1));
  EXPECT_FALSE(HasNumeral(0));
}

TEST_F(IntroTest, KeyWhilePageOnesNumeralIsPaintedSkipsPageZerosOnly) {
  // Page 0's outline is drawn just before its numeral test: the key came after page 1's test.
  RunWithKeyWhen([this] { return HasPanel(0); });
  EXPECT_TRUE(HasPanel(1));
  EXPECT_TRUE(HasNumeral(1));
  EXPECT_TRUE(HasPanel(0));
  EXPECT_FALSE(HasNumeral(0));
}

// The numeral is painted in view disc by disc: the picture shown grows through many frames
// over about half a second (2 ms after each of its 228 discs), then page 0's copy follows at
// once.
TEST_F(IntroTest, NumeralIsPaintedInViewOverHalfASecond) {
  auto shownNumeral = [this] {
    int red = 0;
    for (std::uint8_t value : backend->ShownPixels()) {
      red += value == 4 ? 1 : 0;
    }
    return red;
  };
  std::vector<std::pair<std::uint64_t, int>> growth;  // when the shown numeral grew, to what
  backend->SetOnTimePasses([&] {
    const int red = shownNumeral();
    if (red > 0 && (growth.empty() || red > growth.back().second)) {
      growth.emplace_back(backend->NowMicros(), red);
    }
  });
  RunWithKeyWhen(SubtitleStarted);
  backend->SetOnTimePasses({});
  ASSERT_FALSE(growth.empty());
  EXPECT_GE(growth.size(), 25u) << "shown in many steps";
  const std::uint64_t took = growth.back().first - growth.front().first;
  EXPECT_GE(took, 400'000u);
  EXPECT_LE(took, 600'000u);
  EXPECT_TRUE(HasNumeral(0));
  EXPECT_TRUE(HasNumeral(1));
}

struct CycleCase {
  Mode mode;
  int cycles;  // the key arrives just after this cycle has begun
};

class SubtitleTest : public IntroTest, public ::testing::WithParamInterface<CycleCase> {
 protected:
  void SetUp() override { Start(GetParam().mode); }
};

INSTANTIATE_TEST_SUITE_P(Screens, SubtitleTest,
                         ::testing::Values(CycleCase{kColour, 1}, CycleCase{kColour, 2},
                                           CycleCase{kHercules, 1}, CycleCase{kHercules, 2}),
                         [](const auto& info) {
                           return std::string(info.param.mode.name) + "Cycle" +
                                  std::to_string(info.param.cycles);
                         });

// A key that arrives just after a cycle began is noticed only when the cycle is complete. Each
// cycle has an odd number of frames, so it ends on page 0 after one cycle and on 1 after two.
TEST_P(SubtitleTest, KeyIsNoticedOnlyAfterAFullCycle) {
  int polls = 0;
  RunWithKeyWhen([&] { return SubtitleStarted() && ++polls == GetParam().cycles; }, 1);
  int last = GetParam().cycles == 1 ? 0 : 1;
  const ui::GraphicsState& g = ui::Device();
  EXPECT_EQ(g.activePage, last);
  EXPECT_EQ(g.visualPage, last);
  int maxX = ui::GetMaxX();
  int maxY = ui::GetMaxY();
  int cx = maxX / 2;
  int h = ui::TextWidth("- KOBALTIKA -") / 2;
  if (!GetParam().mode.mono) {
    // Each page's text was last painted in the cycle's last colour for that page.
    for (int page = 0; page <= 1; ++page) {
      int expected = page == last ? 15 : 14;
      int lit = 0;
      for (int y = maxY - 70; y <= maxY; ++y) {
        for (int x = 0; x <= maxX; ++x) {
          int value = Pixel(page, x, y);
          lit += value != 0;
          ASSERT_TRUE(value == 0 || value == expected) << page << " at " << x << "," << y;
        }
      }
      EXPECT_GT(lit, 500) << page;
    }
    return;
  }
  // The bar's left end, clear of the text, shows the cycle's last pattern for each page: a bar
  // of that pattern drawn over it changes nothing.
  for (int page = 0; page <= 1; ++page) {
    int pattern = page == last ? 9 : 8;
    int left = cx - h - 70;
    std::vector<int> before;
    for (int y = maxY - 75; y <= maxY - 10; ++y) {
      for (int x = left; x < left + 20; ++x) {
        before.push_back(Pixel(page, x, y));
      }
    }
    ui::SetActivePage(page);
    ui::SetFillStyle(pattern, 15);
    ui::Bar(left, maxY - 75, left + 19, maxY - 10);
    std::size_t i = 0;
    for (int y = maxY - 75; y <= maxY - 10; ++y) {
      for (int x = left; x < left + 20; ++x) {
        ASSERT_EQ(Pixel(page, x, y), before[i++]) << page << " at " << x << "," << y;
      }
    }
  }
}

// The colour subtitle is centred on (319, 299); the mono one stands on its bar, rows 272 to
// 337 of the 720 x 348 screen, from cx - h - 70 to cx + h - 30.
TEST_P(SubtitleTest, StandsWhereTheScreenCentresIt) {
  int polls = 0;
  RunWithKeyWhen([&] { return SubtitleStarted() && ++polls == 2; });
  int page = ui::Device().visualPage;
  int maxY = ui::GetMaxY();
  int cx = ui::GetMaxX() / 2;
  int h = ui::TextWidth("- KOBALTIKA -") / 2;
  // The numeral's stem reaches down into the subtitle's rows.
  auto stem = [](int x) { return x >= 326 && x <= 344; };
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
  for (int y = 240; y <= maxY; ++y) {
    for (int x = 0; x <= ui::GetMaxX(); ++x) {
      if (Pixel(page, x, y) != 0 && !stem(x)) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  if (GetParam().mode.mono) {
    EXPECT_EQ(top, 272);
    EXPECT_EQ(bottom, 337);
    EXPECT_EQ(left, cx - h - 70);
    EXPECT_EQ(right, cx + h - 30);
    return;
  }
  EXPECT_NEAR((left + right) / 2.0, 319, 2);
  EXPECT_NEAR((top + bottom) / 2.0, 299, 4);
}

// The mono subtitle reads on its lit bar: white text inside a dark outline a pixel wide.
TEST_F(IntroTest, MonoSubtitleHasADarkOutline) {
  Start(kHercules);
  int polls = 0;
  RunWithKeyWhen([&] { return SubtitleStarted() && ++polls == 2; });
  const int page = ui::Device().visualPage;
  const int maxY = ui::GetMaxY();
  const int cx = ui::GetMaxX() / 2;
  // The text alone, drawn on a blank page 1 - page, is where the text must be.
  ui::GraphicsState& g = ui::Device();
  const std::vector<std::uint8_t> saved = g.pages[1 - page];
  ui::SetActivePage(1 - page);
  ui::ClearDevice();
  ui::SetColor(15);
  ui::OutTextXY(cx - 50, maxY - 50, "- KOBALTIKA -");
  const std::vector<std::uint8_t> text = g.pages[1 - page];
  g.pages[1 - page] = saved;
  auto isText = [&](int x, int y) { return text[static_cast<std::size_t>(y) * g.width + x] != 0; };
  int textPixels = 0;
  int outline = 0;
  for (int y = maxY - 75; y <= maxY - 10; ++y) {
    for (int x = 1; x < ui::GetMaxX(); ++x) {
      if (isText(x, y)) {
        ++textPixels;
        EXPECT_EQ(Pixel(page, x, y), 1) << x << "," << y;
        continue;
      }
      bool besideText = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          besideText = besideText || isText(x + dx, y + dy);
        }
      }
      if (besideText) {
        ++outline;
        EXPECT_EQ(Pixel(page, x, y), 0) << x << "," << y;
      }
    }
  }
  EXPECT_GT(textPixels, 1000);
  EXPECT_GT(outline, 500);
}

struct FailureCase {
  const char* name;
  Mode mode;
  std::function<void(const std::string& pictureFile)> damage;
  int code;
  const char* line;
  bool backgroundSet;  // the pages were set up before the failure
  bool signatureDrawn;
};

class IntroFailureTest : public IntroTest, public ::testing::WithParamInterface<FailureCase> {
 protected:
  void SetUp() override { Start(GetParam().mode); }
};

INSTANTIATE_TEST_SUITE_P(
    Screens, IntroFailureTest,
    ::testing::Values(FailureCase{"MissingPictures", kColour,
                                  [](const std::string&) { std::remove("pic1.avd"); }, 2,
                                  "Runtime error 2 at 0007:0043.", false, false},
                      FailureCase{"MissingMonoPictures", kHercules,
                                  [](const std::string& file) {
                                    std::remove("pic1herc.avd");
                                    engine::testing::ScratchDir::WriteBytes("pic1.avd", file);
                                  },
                                  2, "Runtime error 2 at 0007:0043.", false, false},
                      FailureCase{"MissingSignature", kColour,
                                  [](const std::string&) { std::remove("potpis.avd"); }, 2,
                                  "Runtime error 2 at 0007:0043.", false, false},
                      FailureCase{"EmptySignature", kColour,
                                  [](const std::string&) {
                                    engine::testing::ScratchDir::WriteBytes("potpis.avd", "");
                                  },
                                  100, "Runtime error 100 at 0007:0112.", true, false},
                      FailureCase{"SignatureWithoutARecord", kColour,
                                  [](const std::string&) {
                                    engine::testing::ScratchDir::WriteBytes("potpis.avd",
                                                                            "\x10\x01\x20");
                                  },
                                  100, "Runtime error 100 at 0007:0112.", true, false},
                      FailureCase{"ShortPictures", kColour,
                                  [](const std::string& file) {
                                    engine::testing::ScratchDir::WriteBytes(
                                        "pic1.avd", file.substr(0, file.size() - 1));
                                  },
                                  100, "Runtime error 100 at 0007:0112.", true, true},
                      FailureCase{"ShortMonoPictures", kHercules,
                                  [](const std::string& file) {
                                    engine::testing::ScratchDir::WriteBytes(
                                        "pic1herc.avd", file.substr(0, file.size() / 2));
                                  },
                                  100, "Runtime error 100 at 0007:0112.", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Failures of the intro's files end the program with the I/O error as exit code and the
// runtime-error line, after closing graphics.
TEST_P(IntroFailureTest, EndsTheProgramWithTheIoError) {
  const FailureCase& c = GetParam();
  c.damage(pictureFile_);
  backend->QueueKey(kKey, 60'000'000);  // long after any failure
  try {
    RunIntro(c.mode.mono);
    FAIL() << "the intro ran to its end";
  } catch (const ui::ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, c.code);
  }
  EXPECT_EQ(dir_.console, std::string(c.line) + "\n");
  EXPECT_FALSE(backend->ScreenOpen());
  EXPECT_EQ(ui::Device().backgroundColour, c.backgroundSet && !c.mode.mono ? 7 : 0);
  EXPECT_EQ(CountLit(0) > 0, c.signatureDrawn);
  EXPECT_EQ(LitInRows(0, kSlideTop, kSlideTop + kPictureHeight), 0) << "no picture was put";
}

// Pictures of each stage, for looking at.
TEST_P(IntroModeTest, SavesPicturesOfEachStage) {
  std::string prefix = std::string("intro_") + GetParam().name + "_";
  int subtitlePolls = 0;
  bool signatureSaved = false;
  bool slideSaved = false;
  bool rowSaved = false;
  RunWithKeyWhen([&] {
    const ui::GraphicsState& g = ui::Device();
    if (!signatureSaved && g.activePage == 0 && CountLit(1) > 0) {
      SavePage(prefix + "1_signature", 0);
      signatureSaved = true;
    }
    if (!slideSaved && (ShowsBlock(0, 2, 232) || ShowsBlock(1, 2, 232))) {
      SavePage(prefix + "2_sliding", g.visualPage);
      slideSaved = true;
    }
    if (!rowSaved && ShowsBlock(0, 0, 118) && ShowsBlock(1, 0, 118)) {
      SavePage(prefix + "3_row", 0);
      rowSaved = true;
    }
    if (SubtitleStarted() && ++subtitlePolls == 1) {
      SavePage(prefix + "4_panel", 1);
    }
    if (subtitlePolls == 2) {
      SavePage(prefix + "5_subtitle", g.visualPage);
      return true;
    }
    return false;
  });
  EXPECT_TRUE(signatureSaved && slideSaved && rowSaved);
}

}  // namespace
}  // namespace screens
