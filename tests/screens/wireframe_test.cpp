// The wireframe animation: the projection's worked examples and edge cases, which frames erase,
// when a waiting key stops a part, the colours, and screenshots of the first and last frames.
#include "screens/wireframe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "screens/wireframe_letters.h"
#include "tests/ui/screen_fixture.h"
#include "ui/graph.h"
#include "ui/graph_state.h"
#include "ui/input.h"

namespace screens {
namespace {

constexpr double kPi = std::numbers::pi;

struct BearingCase {
  double dx;
  double dy;
  double angle;
};

TEST(BearingAngleTest, EveryQuadrantAndAxis) {
  const BearingCase cases[] = {
      {0, 5, kPi / 2},
      {0, 0, kPi / 2},
      {0, -5, 3 * kPi / 2},
      {1, 1, kPi / 4},
      {2, 0, 0},
      {1, -1, 7 * kPi / 4},
      {-1, 1, 3 * kPi / 4},
      {-2, 0, kPi},
      {-1, -1, 5 * kPi / 4},
      {3, 4, 0.927295218},
      {-3, -4, kPi + 0.927295218},
  };
  for (const BearingCase& c : cases) {
    EXPECT_NEAR(BearingAngle(c.dx, c.dy), c.angle, 1e-9) << c.dx << ", " << c.dy;
  }
}

struct ProjectionCase {
  double px, py, pz;
  double cx, cy;
  double heading;
  int x, y;
};

TEST(ProjectPointTest, WorkedExamplesAndEdges) {
  const double cos60 = 100 * std::cos(kPi / 3);
  const double sin60 = 100 * std::sin(kPi / 3);
  const ProjectionCase cases[] = {
      {0, 300, 0, 67, 2, kPi / 2, 185, 196},
      {50, 300, 50, 67, 2, kPi / 2, 285, 87},
      {230, 325, 50, 111, 46, kPi / 2, 566, 89},
      {0, 300, 0, 302, -147, kPi / 2, -43, 187},
      {100, 0, 20, 100, 50, kPi / 2, 320, -1706},  // behind, above the eye
      {100, 0, 0, 100, 50, kPi / 2, 320, 1794},    // behind, below the eye
      {100, 50, 0, 100, 50, kPi / 2, 0, 0},        // straight below
      {100, 50, 30, 100, 50, kPi / 2, 0, 0},       // straight above
      // Straight below while looking away: (0, 0), then mirrored and thrown down.
      {100, 50, 0, 100, 50, 3 * kPi / 2, 640, 2100},
      {100, 150, 10, 100, 50, kPi / 2, 320, 175},  // on the line of sight, at eye height
      {100 + cos60, 50 + sin60, 10, 100, 50, kPi / 2, 640, 175},  // 30 degrees right
      {100 - cos60, 50 + sin60, 10, 100, 50, kPi / 2, 0, 175},    // 30 degrees left
      // Exactly 90 degrees to either side is still in front (behind, y would be -1575).
      {200, 50, 10, 100, 50, kPi / 2, 1280, 175},
      {0, 50, 10, 100, 50, kPi / 2, -640, 175},
      {100, -50, 10, 100, 50, kPi / 2, 320, -1575},  // behind, at eye height
  };
  for (const ProjectionCase& c : cases) {
    ScreenPoint point = ProjectPoint(c.px, c.py, c.pz, c.cx, c.cy, 10, c.heading);
    EXPECT_EQ(point.x, c.x) << c.px << ", " << c.py << ", " << c.pz << " from " << c.cx << ", "
                            << c.cy;
    EXPECT_EQ(point.y, c.y) << c.px << ", " << c.py << ", " << c.pz << " from " << c.cx << ", "
                            << c.cy;
  }
}

// The smallest rectangle holding every pixel of a page that is not 0.
struct Extent {
  int left = 1 << 20;
  int top = 1 << 20;
  int right = -1;
  int bottom = -1;
};

class WireframeTest : public ui::testing::ScreenTest {
 protected:
  // Runs a part that stops before its frame number frames + 1: a key is typed when the part
  // looks for one for that time. The key stays waiting.
  void RunFrames(bool firstPart, bool mono, int frameCount) {
    int polls = 0;
    backend->SetOnWaitForKey([this, &polls, frameCount] {
      if (++polls == frameCount + 1) {
        backend->QueueKey('x');
      }
    });
    RunWireframe(frames, firstPart, mono);
    backend->SetOnWaitForKey(nullptr);
  }

  static void FillPages(int colour) {
    for (int page = 0; page < 2; ++page) {
      ui::SetActivePage(page);
      ui::SetFillStyle(ui::kSolidFill, colour);
      ui::Bar(0, 0, ui::GetMaxX(), ui::GetMaxY());
    }
  }

  static std::vector<std::uint8_t> Page(int page) { return ui::Device().pages[page]; }

  struct Layer {
    const WordProjection& projection;
    int colour;
  };

  // A page as it looks with these projections drawn, in order, over a background of one colour.
  static std::vector<std::uint8_t> Drawing(int background, std::initializer_list<Layer> layers) {
    std::vector<std::uint8_t> saved = Page(0);
    int savedActive = ui::Device().activePage;
    ui::SetActivePage(0);
    ui::SetFillStyle(ui::kSolidFill, background);
    ui::Bar(0, 0, ui::GetMaxX(), ui::GetMaxY());
    for (const Layer& layer : layers) {
      WireframeFrames only;
      only.current = layer.projection;
      DrawWireWord(only, layer.colour);
    }
    std::vector<std::uint8_t> drawing = Page(0);
    ui::Device().pages[0] = saved;
    ui::SetActivePage(savedActive);
    return drawing;
  }

  static int CountColour(int page, int colour) {
    const auto& pixels = ui::Device().pages[page];
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
  }

  static Extent LitExtent(int page) {
    Extent extent;
    const ui::GraphicsState& g = ui::Device();
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) {
        if (Pixel(page, x, y) != 0) {
          extent.left = std::min(extent.left, x);
          extent.right = std::max(extent.right, x);
          extent.top = std::min(extent.top, y);
          extent.bottom = std::max(extent.bottom, y);
        }
      }
    }
    return extent;
  }

  // The word as the camera at (x, y, 10) sees it.
  static WordProjection SeenFrom(double x, double y) {
    WordProjection projection;
    for (int letter = 0; letter < kWordLetters; ++letter) {
      const LetterOutline& outline = kWordOutlines[letter];
      for (int v = 0; v < outline.vertexCount; ++v) {
        double a = kLetterPitch * letter + outline.vertices[v].a;
        double b = outline.vertices[v].b;
        projection.front[letter][v] = ProjectPoint(a, 300, b, x, y, 10, kPi / 2);
        projection.back[letter][v] = ProjectPoint(a, 325, b, x, y, 10, kPi / 2);
      }
    }
    return projection;
  }

  WireframeFrames frames;
};

// Erasing repaints, in colour 0, exactly what the page showed, so after a whole part each page
// holds its last frame and nothing else; likewise after the second part on cleared pages.
TEST_F(WireframeTest, EachPageEndsWithOnlyItsLastFrame) {
  RunWireframe(frames, true, false);
  EXPECT_EQ(Page(0), Drawing(0, {{frames.current, 1}}));  // frame 23
  EXPECT_EQ(Page(1), Drawing(0, {{frames.previous, 1}}));
  EXPECT_EQ(ui::Device().visualPage, 0);

  FillPages(0);
  RunWireframe(frames, false, false);
  EXPECT_EQ(Page(1), Drawing(0, {{frames.current, 1}}));  // frame 96
  EXPECT_EQ(Page(0), Drawing(0, {{frames.previous, 1}}));
  EXPECT_EQ(ui::Device().visualPage, 1);
}

// On a lit background every erase leaves pixels of colour 0. The first two frames do not erase
// the zeroed generations (that would clear pixel (0, 0)); the third erases frame 1.
TEST_F(WireframeTest, FirstPartErasesFromItsThirdFrame) {
  FillPages(7);
  RunFrames(true, false, 2);
  EXPECT_EQ(CountColour(0, 0), 0);
  EXPECT_EQ(CountColour(1, 0), 0);
  const WordProjection firstFrame = frames.previous;

  ui::DiscardWaitingKeys();
  frames = WireframeFrames{};
  FillPages(7);
  RunFrames(true, false, 3);
  EXPECT_GT(CountColour(0, 0), 0);
  EXPECT_EQ(Page(0), Drawing(7, {{firstFrame, 0}, {frames.current, 1}}));
  EXPECT_EQ(CountColour(1, 0), 0);
}

// The second part's first frame erases, on page 0, the first part's next-to-last frame.
TEST_F(WireframeTest, SecondPartErasesFromItsFirstFrame) {
  RunWireframe(frames, true, false);
  const WordProjection lastButOne = frames.previous;
  FillPages(7);
  RunFrames(false, false, 1);
  EXPECT_EQ(Page(0), Drawing(7, {{lastButOne, 0}, {frames.current, 1}}));
  EXPECT_EQ(CountColour(1, 7), static_cast<int>(Page(1).size()));
}

// A key waiting before a part starts: nothing is drawn or projected, page 1 is shown, the
// drawing colour is set, and the key stays waiting for the caller.
TEST_F(WireframeTest, KeyWaitingAtTheStartDrawsNothing) {
  for (bool mono : {false, true}) {
    ui::DiscardWaitingKeys();
    ui::SetVisualPage(0);
    ui::SetColor(5);
    backend->QueueKey('a');
    RunWireframe(frames, true, mono);
    RunWireframe(frames, false, mono);
    EXPECT_EQ(CountLit(0), 0);
    EXPECT_EQ(CountLit(1), 0);
    EXPECT_EQ(frames.current, WordProjection{});
    EXPECT_EQ(frames.previous, WordProjection{});
    EXPECT_EQ(ui::Device().visualPage, 1);
    EXPECT_EQ(ui::GetColor(), mono ? 15 : 1);
    EXPECT_EQ(ui::WaitingKeyCodes(), 1u);
  }
}

// A key arriving during the first part ends it once the frame being drawn is shown; the key
// stays waiting, so the second part returns at once and changes nothing.
TEST_F(WireframeTest, KeyDuringFirstPartStopsBothParts) {
  constexpr std::uint64_t kKeyMicros = 400'000;
  backend->QueueKey('q', kKeyMicros);
  RunWireframe(frames, true, false);
  EXPECT_EQ(ui::WaitingKeyCodes(), 1u);
  EXPECT_GE(backend->NowMicros(), kKeyMicros);
  EXPECT_LT(backend->NowMicros(), kKeyMicros + 100'000);  // within one frame
  int shown = ui::Device().visualPage;
  EXPECT_EQ(Page(shown), Drawing(0, {{frames.current, 1}}));
  EXPECT_EQ(Page(1 - shown), Drawing(0, {{frames.previous, 1}}));
  EXPECT_GT(CountLit(1 - shown), 0);

  WireframeFrames stopped = frames;
  std::vector<std::uint8_t> page0 = Page(0);
  std::vector<std::uint8_t> page1 = Page(1);
  RunWireframe(frames, false, false);
  EXPECT_EQ(Page(0), page0);
  EXPECT_EQ(Page(1), page1);
  EXPECT_EQ(frames.current, stopped.current);
  EXPECT_EQ(frames.previous, stopped.previous);
  EXPECT_EQ(ui::WaitingKeyCodes(), 1u);
  EXPECT_EQ(ui::ReadKey(), 'q');

  // Without the key the whole part would have gone on to its last camera position.
  WireframeFrames full;
  RunWireframe(full, true, false);
  EXPECT_NE(full.current, stopped.current);
}

struct ColourCase {
  ui::Adapter adapter;
  bool mono;
  int colour;  // the drawing colour left behind
  int stored;  // what the pages hold where lines are
};

class WireframeColourTest : public WireframeTest, public ::testing::WithParamInterface<ColourCase> {
 protected:
  void SetUp() override { Open(GetParam().adapter); }
};

INSTANTIATE_TEST_SUITE_P(Screens, WireframeColourTest,
                         ::testing::Values(ColourCase{ui::Adapter::kVga, false, 1, 1},
                                           ColourCase{ui::Adapter::kVga, true, 15, 15},
                                           ColourCase{ui::Adapter::kHercules, true, 15, 1}));

// Both parts draw in blue on colour screens and in colour 15 on monochrome ones.
TEST_P(WireframeColourTest, DrawsInThePartsColour) {
  for (bool firstPart : {true, false}) {
    FillPages(0);
    RunWireframe(frames, firstPart, GetParam().mono);
    EXPECT_EQ(ui::GetColor(), GetParam().colour);
    for (int page = 0; page < 2; ++page) {
      EXPECT_GT(CountLit(page), 0);
      EXPECT_EQ(CountColour(page, GetParam().stored), CountLit(page));
    }
  }
}

// With the letters filling x 0 to 230 and z 0 to 50, the word covers columns 185 to 626 and
// rows 87 to 197 on the first frame, 68 to 588 and 72 to 201 on the last frame of the first
// part; the second part ends with the word's left part beyond the screen's left edge.
TEST_F(WireframeTest, WordExtentsOnFirstAndLastFrames) {
  RunFrames(true, false, 1);
  Extent first = LitExtent(0);
  EXPECT_EQ(first.left, 185);
  EXPECT_EQ(first.right, 626);
  EXPECT_EQ(first.top, 87);
  EXPECT_EQ(first.bottom, 197);

  ui::DiscardWaitingKeys();
  frames = WireframeFrames{};
  FillPages(0);
  RunWireframe(frames, true, false);
  Extent last = LitExtent(0);
  EXPECT_EQ(last.left, 68);
  EXPECT_EQ(last.right, 588);
  EXPECT_EQ(last.top, 72);
  EXPECT_EQ(last.bottom, 201);

  EXPECT_EQ(frames.current, SeenFrom(111, 46)) << "the first part ends at its last camera";

  FillPages(0);
  RunWireframe(frames, false, false);
  EXPECT_EQ(LitExtent(1).left, 0);
  EXPECT_LT(frames.current.front[0][0].x, 0);
  EXPECT_EQ(frames.current, SeenFrom(302, -147)) << "the second part ends at its last camera";
  EXPECT_EQ(frames.previous, SeenFrom(300, -145));
}

// Every edge of a letter is drawn: each loop closed back to its first point, the counter, and
// the lines from the front to the back outline.
TEST_F(WireframeTest, DrawWireWordDrawsEveryEdgeOfBothOutlines) {
  WireframeFrames drawn;
  const LetterOutline& r = kWordOutlines[1];
  for (int v = 0; v < r.vertexCount; ++v) {
    int x = 100 + static_cast<int>(r.vertices[v].a) * 4;
    int y = 300 - static_cast<int>(r.vertices[v].b) * 4;
    drawn.current.front[1][v] = {static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
    drawn.current.back[1][v] = {static_cast<std::int16_t>(x + 300),
                                static_cast<std::int16_t>(y + 40)};
  }
  DrawWireWord(drawn, 14);
  auto lit = [](int x, int y) { return Pixel(0, x, y) == 14; };
  // R's outer loop ends at (10, 0) and closes to (0, 0); its counter runs (10, 30) .. (40, 30)
  // and closes back along b = 30. Each point checked lies on that one edge only.
  EXPECT_TRUE(lit(120, 300)) << "outer loop closed";
  EXPECT_TRUE(lit(420, 340)) << "back outer loop closed";
  EXPECT_TRUE(lit(200, 180)) << "counter closed";
  EXPECT_TRUE(lit(500, 220)) << "back counter closed";
  EXPECT_TRUE(lit(410, 200)) << "front to back at a counter vertex";
  EXPECT_TRUE(lit(250, 320)) << "front to back at the first vertex";
}

// Screenshots of the first and last frames of both parts, in colour and on the Hercules card.
TEST_F(WireframeTest, Screenshots) {
  for (bool hercules : {false, true}) {
    if (hercules) {
      Open(ui::Adapter::kHercules);
    }
    std::string name = hercules ? "wireframe_hercules_" : "wireframe_vga_";
    for (bool firstPart : {true, false}) {
      std::string part = firstPart ? "part1_" : "part2_";
      WireframeFrames saved = frames;
      FillPages(0);
      RunFrames(firstPart, hercules, 1);
      SavePage(name + part + "first", 0);
      ui::DiscardWaitingKeys();
      frames = saved;
      FillPages(0);
      RunWireframe(frames, firstPart, hercules);
      SavePage(name + part + "last", ui::Device().visualPage);
    }
  }
}

}  // namespace
}  // namespace screens
